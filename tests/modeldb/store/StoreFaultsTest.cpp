// SPDX-License-Identifier: MIT
// What a store says of files and servers that are not as they should be.
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "CTestStore.h"
#include "error_code_of.h"
#include "modeldb/store/schema.h"

namespace {

std::string OpenError(const CStoreAddress& address, EStoreUse use) {
    const CResult<CModelStore> store = CModelStore::Open(address, use);
    return store ? "" : store.Error().message;
}

class StoreFaultsTest : public testing::TestWithParam<CEngineRow> {
  protected:
    [[nodiscard]] std::string OpenError(EStoreUse use) const { return ::OpenError(place.Address(), use); }
    void Script(const std::string& sql) const {
        EXPECT_EQ(Complaint(place.Raw(CDatabase::EAccess::Create)->RunScript(sql)), "");
    }
    const bool isPostgres = GetParam().isPostgres;
    const CTestPlace place{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(, StoreFaultsTest, testing::ValuesIn(Engines()), kRowName);

TEST_P(StoreFaultsTest, AStoreThatIsNotThereIsMadeOnlyWhereThatIsAskedFor) {
    EXPECT_EQ(OpenError(EStoreUse::Read), "there is no model store");
    EXPECT_EQ(OpenError(EStoreUse::Write), "there is no model store");
    EXPECT_EQ(OpenError(EStoreUse::Create), "");
    EXPECT_EQ(OpenError(EStoreUse::Read), "");
    if (isPostgres) return;
    using enum std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(place.Address().text).permissions(), owner_read | owner_write);
}

TEST_P(StoreFaultsTest, ANewerStoreIsLeftAlone) {
    (void)place.Open();
    Script(isPostgres ? "UPDATE orbivue.store_version SET version = 99" : "PRAGMA user_version=99");
    for (const EStoreUse use : {EStoreUse::Read, EStoreUse::Write, EStoreUse::Create})
        EXPECT_EQ(OpenError(use), "the model store was written by a newer version of the program");
}

/** The first form of the tables as it is out there, with a model, whatever the program's own text says by now. */
TEST_P(StoreFaultsTest, AStoreOfVersion1BecomesOneOfToday) {
    const std::string name = isPostgres ? "/version_1_postgresql.sql" : "/version_1_sqlite.sql";
    const std::string sql = CTestFolder::TextOf(ORBIVUE_STORE_TESTS + name);
    ASSERT_NE(sql, "");
    Script(sql);
    EXPECT_TRUE(OpenError(EStoreUse::Read).starts_with("the model store was written by an older version"));
    std::vector<std::jthread> openers;
    openers.reserve(4);
    for (int i = 0; i < 4; ++i) openers.emplace_back([&] { EXPECT_EQ(OpenError(EStoreUse::Write), ""); });
    openers.clear();

    CModelStore store = place.Open(EStoreUse::Read);
    const std::vector<CFoundModel> found = store.Search("old cha", 0, 10).Value();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Old Chair");
    const CModelRecord model = store.Model(found[0].key).Value();
    EXPECT_EQ(ContentOf(store, model.file.hash), "abc");
    EXPECT_EQ(model.textures.at(0).name, "wood.jpg");
    EXPECT_EQ(store.Group("Chairs").Value().modelCount, 1u);
    EXPECT_EQ(FaultOf(store), "");
    CModelStore writing = place.Open(EStoreUse::Write);
    EXPECT_EQ(writing.AddModel(ModelOf("Chairs", "new chair", "new")).Value().how, EAdded::Added);
    EXPECT_EQ(writing.Search("chair", 0, 10).Value().size(), 2u);
}

TEST_P(StoreFaultsTest, AFullCheckFindsChangedMissingAndUnownedBytes) {
    const std::string schema = isPostgres ? "orbivue." : "", bytes = isPostgres ? "BYTEA" : "BLOB";
    const std::pair<std::string, std::string> damages[] = {
        {"UPDATE " + schema + "blob_parts SET data = CAST('abd' AS " + bytes + ")", "are damaged"},
        {"DELETE FROM " + schema + "blob_parts", "should be 3 long and are 0"},
        {"UPDATE " + schema + "model_groups SET model_count = 7", "counts 7 models and has 1"},
        {"INSERT INTO " + schema + "blobs(sha256, size, stored, codec, touched) " +
             "VALUES(CAST('12345678901234567890123456789012' AS " + bytes + "), 0, 0, 0, 0)",
         "belong to nothing"},
    };
    for (const auto& [sql, fault] : damages) {
        const CTestPlace other(GetParam());
        CModelStore store = other.Open();
        (void)store.AddModel(ModelOf("g", "n", "abc"));
        EXPECT_EQ(Complaint(other.Raw(CDatabase::EAccess::Write)->RunScript(sql)), "");
        EXPECT_NE(FaultOf(store).find(fault), std::string::npos) << sql << FaultOf(store);
        EXPECT_EQ(store.Check(CModelStore::ECheck::Full).Value().faultCount, 1u) << sql;
    }
}

TEST_P(StoreFaultsTest, WhoOnlyReadsChangesNothing) {
    (void)place.Open();
    CModelStore store = place.Open(EStoreUse::Read);
    const CResult<CAddedModel> added = store.AddModel(ModelOf("g", "n", "abc"));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.Error().message, "the model store may only be read");
}

TEST_P(StoreFaultsTest, WhoWaitsForOthersForTooLongIsTold) {
    CModelStore store = place.Open();
    (void)store.AddModel(ModelOf("g", "first", "1"));
    const std::unique_ptr<CDatabase> other = place.Raw(CDatabase::EAccess::Write);
    ASSERT_TRUE(other->RunScript(isPostgres ? "BEGIN; LOCK TABLE models" : "BEGIN IMMEDIATE"));
    EXPECT_EQ(CodeOf(store.AddModel(ModelOf("g", "second", "2"))), EErrorCode::Busy);
    ASSERT_TRUE(other->RunScript("ROLLBACK"));
    EXPECT_TRUE(store.AddModel(ModelOf("g", "second", "2")));
}

/** A file has no connection. */
class StoreConnectionTest : public StoreFaultsTest {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoreConnectionTest);
INSTANTIATE_TEST_SUITE_P(, StoreConnectionTest, testing::ValuesIn(Engines(true)), kRowName);

TEST_P(StoreConnectionTest, IsMadeAnewWhenItIsLost) {
    CModelStore store = place.Open();
    const auto cut = [&] {
        place.Server("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()");
    };
    cut();
    EXPECT_TRUE(store.Groups());
    cut();
    EXPECT_TRUE(store.AddModel(ModelOf("g", "n", "abc")));
    cut();
    EXPECT_EQ(store.Models(store.Group("g").Value().id, std::nullopt, 9).Value().size(), 1u);
}

TEST(StoreServerTest, AServerThatIsNotThereIsNamedWithoutItsSecrets) {
    const CStoreAddress address = CStoreAddress::Parse("postgresql://anna:secret@127.0.0.1:1/models");
    const CResult<CModelStore> store = CModelStore::Open(address, EStoreUse::Read);
    ASSERT_EQ(CodeOf(store), EErrorCode::Busy);
    EXPECT_EQ(store.Error().Text(), "postgresql://127.0.0.1/models: the database server cannot be reached");
}

struct CFileRow {
    std::string name, content, message;
};
class StoreFileTest : public testing::TestWithParam<CFileRow> {};
const std::string kSqlite("SQLite format 3\0", 16);
const CFileRow kFiles[] = {
    {"Text", "This is my diary.", "the file is no model store"},
    {"Empty", "", "there is no model store"},
    {"OtherDatabase", kSqlite + std::string(84, '\0'), "the file is no model store"},
    {"MarkAlone", kSqlite + std::string(52, '\0') + "OrbM" + std::string(9000, 'x'), ""},
};
INSTANTIATE_TEST_SUITE_P(, StoreFileTest, testing::ValuesIn(kFiles), kRowName);

TEST_P(StoreFileTest, WhatIsNoStoreStaysAsItIs) {
    const CTestFolder folder;
    const std::string path = folder.Add("file", GetParam().content);
    for (const EStoreUse use : {EStoreUse::Read, EStoreUse::Write}) {
        const std::string message = OpenError(CStoreAddress::Parse(path), use);
        EXPECT_NE(message, "");
        EXPECT_TRUE(GetParam().message.empty() || message == GetParam().message) << message;
    }
    EXPECT_EQ(CTestFolder::TextOf(path), GetParam().content);
    EXPECT_EQ(folder.Count(), 1u);
}

/** A stranger's file, whose tables could be views that never end. */
TEST(SqliteFaultsTest, NothingRunsThatIsNotAStoresOwn) {
    const std::string endless =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i FROM n) SELECT count(*) FROM n";
    const std::pair<std::string, bool> kinds[] = {
        {"ANALYZE", true},
        {"CREATE TABLE own(x, y AS (replace(x, 'a', hex(zeroblob(9999)))))", false},
        {"CREATE INDEX i ON models(hex(zeroblob(length(name) * 9999)))", false},
        {"CREATE VIEW v AS " + endless, false},
        {"ALTER TABLE tokens RENAME TO t; CREATE VIEW tokens AS " + endless, false},
        {"CREATE TRIGGER t AFTER INSERT ON blobs BEGIN DELETE FROM models; END", false},
        {"DROP TRIGGER model_added; CREATE TRIGGER model_added AFTER INSERT ON models BEGIN " + endless +
             "; END",
         false},
        {"CREATE VIRTUAL TABLE v USING fts5(x)", false},
    };
    for (const auto& [sql, isStore] : kinds) {
        const CTestPlace place(CEngineRow{"Sqlite", false});
        (void)place.Open().AddModel(ModelOf("g", "n", "abc"));
        ASSERT_EQ(Complaint(place.Raw(CDatabase::EAccess::Write)->RunScript(sql)), "") << sql;
        const std::string message = isStore ? "" : "the model store holds tables or views of another program";
        for (const EStoreUse use : {EStoreUse::Read, EStoreUse::Write, EStoreUse::Create})
            EXPECT_EQ(OpenError(place.Address(), use), message) << sql;
        const CStoreAddress other = CStoreAddress::Parse(place.folder / "restored.sqlite");
        EXPECT_EQ(Complaint(CModelStore::Restore(place.Address().text, other)), message) << sql;
        EXPECT_EQ(std::filesystem::exists(other.text), isStore) << sql;
    }
}

TEST(SqliteFaultsTest, AFullDiskEndsNoMoreThanTheCall) {
    const CTestPlace place(CEngineRow{"Sqlite", false});
    auto raw = place.Raw(CDatabase::EAccess::Create);
    ASSERT_TRUE(UpgradeStore(*raw));
    // What the disk refuses and what this limit refuses takes one way in SQLite.
    ASSERT_TRUE(raw->RunScript("PRAGMA max_page_count=120"));
    const std::string large = NoiseOf(300'000, 5);
    const CStatus full = raw->Change([&]() -> CStatus {
        const auto blob = raw->Run("INSERT INTO blobs(size, stored, codec, touched) VALUES(0, 0, 0, 0)", {});
        if (!blob) return blob.Error();
        for (std::int64_t pos = 0;; ++pos) {
            const auto done =
                raw->Run("INSERT INTO blob_parts(blob, pos, data) SELECT max(id), $1, $2 FROM blobs",
                         {pos, BytesOf(large)});
            if (!done) return done.Error();
        }
    });
    EXPECT_EQ(full.Error().code, EErrorCode::NoSpace);
    CModelStore store = place.Open();
    EXPECT_EQ(FaultOf(store), "");
    EXPECT_TRUE(store.AddModel(ModelOf("g", "n", "abc")));
}

}  // namespace
