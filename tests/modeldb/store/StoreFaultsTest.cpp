// SPDX-License-Identifier: MIT
// What a store says of files and servers that are not as they should be.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "CTestStore.h"
#include "modeldb/store/schema.h"

namespace {

std::unique_ptr<CDatabase> Raw(const CTestPlace& place, const CEngineRow& engine, CDatabase::EAccess access) {
    auto database = engine.isPostgres ? CPostgresDatabase::Open(place.Address(), access)
                                      : CSqliteDatabase::Open(place.Address().text, access);
    EXPECT_TRUE(database) << database.Error().Text();
    return std::move(database).Value();
}

void Script(const CTestPlace& place, const CEngineRow& engine, const std::string& sql) {
    const CStatus done = Raw(place, engine, CDatabase::EAccess::Create)->RunScript(sql);
    EXPECT_TRUE(done) << done.Error().Text();
}

std::string OpenError(const CStoreAddress& address, EStoreUse use) {
    const CResult<CModelStore> store = CModelStore::Open(address, use);
    return store ? "" : store.Error().message;
}

class StoreFaultsTest : public testing::TestWithParam<CEngineRow> {
  protected:
    const CTestPlace place{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(, StoreFaultsTest, testing::ValuesIn(Engines()), kRowName);

TEST_P(StoreFaultsTest, AStoreThatIsNotThereIsMadeOnlyWhereThatIsAskedFor) {
    EXPECT_EQ(OpenError(place.Address(), EStoreUse::Read), "there is no model store");
    EXPECT_EQ(OpenError(place.Address(), EStoreUse::Write), "there is no model store");
    EXPECT_EQ(OpenError(place.Address(), EStoreUse::Create), "");
    EXPECT_EQ(OpenError(place.Address(), EStoreUse::Read), "");
    if (place.Address().kind != CStoreAddress::EKind::File) return;
    using enum std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(place.Address().text).permissions(), owner_read | owner_write);
}

TEST_P(StoreFaultsTest, ANewerStoreIsLeftAlone) {
    (void)place.Open();
    Script(
        place, GetParam(),
        GetParam().isPostgres ? "UPDATE orbivue.store_version SET version = 99" : "PRAGMA user_version=99");
    for (const EStoreUse use : {EStoreUse::Read, EStoreUse::Write, EStoreUse::Create})
        EXPECT_EQ(OpenError(place.Address(), use),
                  "the model store was written by a newer version of the program");
}

/** The first form of the tables as it is out there, with a model, whatever the program's own text says by now. */
TEST_P(StoreFaultsTest, AStoreOfVersion1BecomesOneOfToday) {
    const std::string name = GetParam().isPostgres ? "version_1_postgresql.sql" : "version_1_sqlite.sql";
    const std::string sql = CTestFolder::TextOf(std::string(ORBIVUE_STORE_TESTS) + "/" + name);
    ASSERT_NE(sql, "");
    if (GetParam().isPostgres) {
        Script(place, GetParam(), sql);
    } else {
        // The mark comes with the script, so the file has none yet.
        std::filesystem::remove(place.Address().text);
        Script(place, GetParam(), sql);
    }
    EXPECT_EQ(OpenError(place.Address(), EStoreUse::Read).substr(0, 49),
              "the model store was written by an older version o");
    std::vector<std::jthread> openers;
    for (int i = 0; i < 4; ++i)
        openers.emplace_back([&] { EXPECT_EQ(OpenError(place.Address(), EStoreUse::Write), ""); });
    openers.clear();

    CModelStore store = place.Open(EStoreUse::Read);
    const std::vector<CFoundModel> found = store.Search("old cha", 0, 10).Value();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Old Chair");
    const CModelRecord model = store.Model(found[0].key).Value();
    EXPECT_EQ(ContentOf(store, model.file.hash), "abc");
    EXPECT_EQ(model.textures.at(0).name, "wood.jpg");
    EXPECT_EQ(store.Group("Chairs").Value().modelCount, 1u);
    const CCheckReport report = store.Check(CModelStore::ECheck::Full).Value();
    EXPECT_EQ(report.faultCount, 0u) << report.faults.front();
    CModelStore writing = place.Open(EStoreUse::Write);
    EXPECT_EQ(writing.AddModel(ModelOf("Chairs", "new chair", "new")).Value().how, EAdded::Added);
    EXPECT_EQ(writing.Search("chair", 0, 10).Value().size(), 2u);
}

TEST_P(StoreFaultsTest, AFullCheckFindsChangedMissingAndUnownedBytes) {
    struct CDamage {
        const char *sql, *fault;
    };
    const CDamage kDamages[] = {
        {"UPDATE {}blob_parts SET data = CAST('abd' AS {bytes})", "are damaged"},
        {"DELETE FROM {}blob_parts", "should be 3 long and are 0"},
        {"UPDATE {}model_groups SET model_count = 7", "counts 7 models and has 1"},
        {"INSERT INTO {}blobs(sha256, size, stored, codec, touched) "
         "VALUES(CAST('12345678901234567890123456789012' AS {bytes}), 0, 0, 0, 0)",
         "belong to nothing"},
    };
    for (const CDamage& damage : kDamages) {
        const CTestPlace other(GetParam());
        CModelStore store = other.Open();
        (void)store.AddModel(ModelOf("g", "n", "abc"));
        std::string sql = damage.sql;
        for (const auto& [word, text] :
             {std::pair<std::string, std::string>{"{}", GetParam().isPostgres ? "orbivue." : ""},
              {"{bytes}", GetParam().isPostgres ? "BYTEA" : "BLOB"}})
            if (const std::size_t at = sql.find(word); at != sql.npos) sql.replace(at, word.size(), text);
        Script(other, GetParam(), sql);
        const CCheckReport report = store.Check(CModelStore::ECheck::Full).Value();
        ASSERT_EQ(report.faultCount, 1u) << damage.sql;
        EXPECT_NE(report.faults[0].find(damage.fault), std::string::npos) << report.faults[0];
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
    const std::unique_ptr<CDatabase> other = Raw(place, GetParam(), CDatabase::EAccess::Write);
    ASSERT_TRUE(other->RunScript(GetParam().isPostgres ? "BEGIN; LOCK TABLE models" : "BEGIN IMMEDIATE"));
    const CResult<CAddedModel> added = store.AddModel(ModelOf("g", "second", "2"));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.Error().code, EErrorCode::Busy) << added.Error().Text();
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
    ASSERT_FALSE(store);
    EXPECT_EQ(store.Error().code, EErrorCode::Busy);
    EXPECT_EQ(store.Error().Text(), "postgresql://127.0.0.1/models: the database server cannot be reached");
}

struct CFileRow {
    std::string name, content, message;
};
class StoreFileTest : public testing::TestWithParam<CFileRow> {};
INSTANTIATE_TEST_SUITE_P(
    , StoreFileTest,
    testing::Values(CFileRow{"Text", "This is my diary.", "the file is no model store"},
                    CFileRow{"Empty", "", "there is no model store"},
                    CFileRow{"OtherDatabase", std::string("SQLite format 3\0", 16) + std::string(84, '\0'),
                             "the file is no model store"},
                    CFileRow{"MarkAlone",
                             std::string("SQLite format 3\0", 16) + std::string(52, '\0') + "OrbM" +
                                 std::string(9000, 'x'),
                             ""}),
    kRowName);

TEST_P(StoreFileTest, WhatIsNoStoreStaysAsItIs) {
    const CTestFolder folder;
    const std::string path = folder.Add("file", GetParam().content);
    for (const EStoreUse use : {EStoreUse::Read, EStoreUse::Write}) {
        const std::string message = OpenError(CStoreAddress::Parse(path), use);
        EXPECT_NE(message, "");
        if (GetParam().message != "") {
            EXPECT_EQ(message, GetParam().message);
        }
    }
    EXPECT_EQ(CTestFolder::TextOf(path), GetParam().content);
    EXPECT_EQ(folder.Count(), 1u);
}

TEST(SqliteFaultsTest, AFullDiskEndsNoMoreThanTheCall) {
    const CTestPlace place(CEngineRow{"Sqlite", false});
    auto raw = Raw(place, {"Sqlite", false}, CDatabase::EAccess::Create);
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
    EXPECT_EQ(full.Error().message, "the disk is full");
    CModelStore store = place.Open();
    EXPECT_EQ(store.Check(CModelStore::ECheck::Full).Value().faultCount, 0u);
    EXPECT_TRUE(store.AddModel(ModelOf("g", "n", "abc")));
}

}  // namespace
