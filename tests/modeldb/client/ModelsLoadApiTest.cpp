// SPDX-License-Identifier: MIT
// The program's interface, before a server and before the user's own store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>

#include "CChildProgram.h"
#include "CCountingProgress.h"
#include "CScriptedServer.h"
#include "files/CTestFolder.h"
#include "files/file_util_ex.h"
#include "files/std_file_paths.h"
#include "modeldb/client/C3DModelsLoadApi.h"
#include "modeldb/client/model_server.h"
#include "modeldb/protocol/wire_records.h"
#include "modeldb/store/CModelStore.h"
#include "row_name.h"
#include "settings/CSettings.h"
#include "settings/CSettingsGuard.h"

using namespace std::chrono_literals;
using CApi = C3DModelsLoadApi;

namespace {

struct CLibraryRow {
    std::string name;
    bool isServer = false;
};

class ModelsLoadApiTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME"})
            ::setenv(name, (m_folder / name).c_str(), 1);
    }
    void TearDown() override {
        CApi::SetConnLostListner({});
        CApi::SetToken("");
        CApi::Close();
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("XDG_DATA_HOME");
    }
    /** Starts the server that people run, on a store with a token. */
    void Serve(int port = 0, const std::string& option = "--quiet") {
        CModelStore store =
            std::move(CModelStore::Open(CStoreAddress::Parse(m_store), EStoreUse::Create)).Value();
        if (m_token.empty()) m_token = store.CreateToken("test", {3}).Value();  // to read and to upload
        m_server = std::make_unique<CChildProgram>(
            std::vector<std::string>{ORBIVUE_MODELDB_PROGRAM, "serve", option, "--listen",
                                     "127.0.0.1:" + std::to_string(port), "--store", m_store});
    }
    static std::vector<std::byte> Sample(const std::string& name) {
        return file_util_ex::ReadWholeFile(std_file_paths::GetDataPath("samples/" + name)).Value();
    }
    static bool Upload(const std::string& name, std::string_view file, CBlobProgress* progress = nullptr) {
        CBlobData data(new unsigned char[file.size()], static_cast<std::uint32_t>(file.size()));
        std::ranges::copy(file, data.data);
        const CImageDataTextVec textures = {{"marble.jpg", Sample("marble.jpg")},
                                            {"../x", Sample("lattice.png")}};
        return CApi::UploadModel(name, "Upload", data, textures, progress);
    }

    /** What a download gives. */
    struct CDownload {
        bool Of(std::uint32_t id, CBlobProgress* progress = nullptr) {
            return CApi::DownloadModel(id, name, group, data, textures, progress);
        }
        std::string name = "old", group = "old";
        CBlobData data{new unsigned char[3], 3};
        CImageDataTextVec textures{1};
    };

    CTestFolder m_folder;
    std::string m_store = m_folder / "served.sqlite", m_token;
    std::unique_ptr<CChildProgram> m_server;
};

class EachLibraryTest : public ModelsLoadApiTest, public testing::WithParamInterface<CLibraryRow> {
  protected:
    void SetUp() override {
        ModelsLoadApiTest::SetUp();
        if (GetParam().isServer) {
            Serve();
            CApi::SetToken(m_token);
        }
        ASSERT_TRUE(CApi::Open(m_server ? m_server->Address() : "")) << CApi::LastError();
    }
    /** One that the user's own store does not have: a sample with a chunk more, which nobody knows. */
    [[nodiscard]] static std::string OtherKnot() {
        std::string file = CTestFolder::TextOf(Sample("knot.3ds")) + std::string("\xFE\x7F\6\0\0\0", 6);
        for (std::size_t i = 0; i < 4; ++i) file[2 + i] = static_cast<char>(file.size() >> (8 * i) & 0xFF);
        return file;
    }
    const std::string m_file = OtherKnot();
    const std::uint32_t m_id = CApi::CalcCrc(m_file.data(), m_file.size());
};
INSTANTIATE_TEST_SUITE_P(, EachLibraryTest,
                         testing::ValuesIn({CLibraryRow{"UserStore"}, CLibraryRow{"Server", true}}),
                         kRowName);

TEST_P(EachLibraryTest, WhatIsUploadedIsListedFoundAndDownloaded) {
    EXPECT_TRUE(CApi::CheckVersion("1.5") && !CApi::CheckVersion("1.4"));
    EXPECT_FALSE(ModelExistsOnServer(m_id));
    CCountingProgress sent;
    ASSERT_TRUE(Upload("Stuhl ü", m_file, &sent)) << CApi::LastError();
    EXPECT_EQ(sent.steps, sent.total);
    EXPECT_TRUE(Upload("again", m_file)) << "the same file changes nothing";
    EXPECT_TRUE(ModelExistsOnServer(m_id));
    EXPECT_EQ(CApi::GetModelGroup(m_id), "Upload");
    EXPECT_EQ(CApi::GetModelCode(m_id), "Stuhl ü");

    std::vector<std::string> groups;
    CApi::GetGroups(groups, nullptr);
    EXPECT_TRUE(std::ranges::count(groups, "Upload"));
    EXPECT_EQ(CApi::GetGroupModelsCount("Upload"), 1U);
    EXPECT_EQ(CApi::GetGroupModelsCount("Upload"), 1U) << "asked anew";
    EXPECT_EQ(CApi::GetGroupModelsCount("none"), 0U);
    CSmpModelArr models;
    CCountingProgress pages;
    CApi::GetGroupModels("Upload", models, &pages);
    ASSERT_EQ(models.size(), 1U);
    EXPECT_EQ(models[0].id, m_id);
    EXPECT_EQ(pages.steps, pages.total);
    std::vector<CFoundModel> found;
    EXPECT_TRUE(CApi::SearchModels("STUHL", found, nullptr));
    EXPECT_EQ(found.size(), 1U);

    std::wstring name;
    unsigned char* data = nullptr;
    std::uint32_t size = 0;
    CImageDataTextVec textures;
    CCountingProgress got;
    ASSERT_TRUE(DownloadServerModel(m_id, name, data, size, textures, &got)) << CApi::LastError();
    const CBlobData owned(data, size);
    EXPECT_EQ(name, L"Stuhl ü.3ds");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), m_file);
    ASSERT_EQ(textures.size(), 2U);
    EXPECT_EQ(textures[0].data, Sample("marble.jpg"));
    EXPECT_EQ(textures[1].name, "../x");
    EXPECT_EQ(got.steps, got.total);
}

TEST_P(EachLibraryTest, ACancelledOrFailedCallLeavesNothing) {
    CCountingProgress progress;
    progress.most = 2;
    EXPECT_FALSE(Upload("chair", m_file, &progress));
    EXPECT_EQ(progress.steps, 2);
    EXPECT_NE(CApi::LastError().find("cancelled"), std::string::npos) << CApi::LastError();
    EXPECT_FALSE(ModelExistsOnServer(m_id));
    CDownload got;
    EXPECT_FALSE(got.Of(m_id));
    EXPECT_FALSE(CApi::LastError().empty());
    EXPECT_EQ(got.name + got.group, "oldold");
    EXPECT_EQ(got.data.size, 3U);
    EXPECT_EQ(got.textures.size(), 1U);
}

TEST_P(EachLibraryTest, CallsOfSeveralThreadsDoNotDisturbEachOther) {
    ASSERT_TRUE(Upload("chair", m_file));
    const auto download = [&] {
        bool good = true;
        for (int i = 0; i < 5; ++i) {
            CDownload got;
            good = got.Of(m_id) && got.data.size == m_file.size() && good;
            CApi::ClearCache();
        }
        return good;
    };
    auto first = std::async(std::launch::async, download);
    auto second = std::async(std::launch::async, download);
    std::vector<CFoundModel> found;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(CApi::SearchModels("chair", found, nullptr));
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
}

TEST_F(ModelsLoadApiTest, TheUsersStoreHasSamplesWithPreviews) {
    ASSERT_TRUE(CApi::Open(""));
    std::vector<std::string> groups;
    CApi::GetGroups(groups, nullptr);
    EXPECT_EQ(groups, (std::vector<std::string>{"Materials", "Scenes", "Shapes"}));
    CSmpModelArr models;
    CApi::GetGroupModels("Scenes", models, nullptr);
    ASSERT_EQ(models.size(), 2U);
    std::vector<std::byte> picture;
    EXPECT_TRUE(CApi::GetPreview(models[0].id, picture));
}

TEST_F(ModelsLoadApiTest, ALostConnectionIsToldOnceAndComesBack) {
    int lost = 0;
    CApi::SetConnLostListner([&] { ++lost; });
    Serve();
    const int port = m_server->Port();
    ASSERT_TRUE(CApi::Open(m_server->Address()));
    for (int times = 1; times <= 2; ++times) {
        m_server.reset();
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(CApi::DoesModelExist(1));
        EXPECT_EQ(lost, times);
        EXPECT_EQ(CApi::LastError(), "the server cannot be reached (127.0.0.1:" + std::to_string(port) + ")");
        EXPECT_FALSE(CApi::Open("http://127.0.0.1:" + std::to_string(port) + "/"));
        Serve(port);
        EXPECT_FALSE(CApi::DoesModelExist(1));
        EXPECT_EQ(CApi::LastError(), "");
    }
}

TEST_F(ModelsLoadApiTest, WhatAServerRefusesItSaysWhy) {
    Serve(0, "--private");
    EXPECT_FALSE(CApi::Open(m_server->Address()));
    EXPECT_NE(CApi::LastError().find("token"), std::string::npos) << CApi::LastError();
    CApi::SetToken(m_token);
    ASSERT_TRUE(CApi::Open(m_server->Address())) << CApi::LastError();
    EXPECT_FALSE(Upload("nonsense", std::string(5000, 'x')));
    EXPECT_FALSE(CApi::LastError().empty());
    EXPECT_FALSE(CApi::DoesModelExist(CApi::CalcCrc(std::string(5000, 'x').data(), 5000)));
}

TEST_F(ModelsLoadApiTest, OnlyServersOfModelsAreOpened) {
    for (const char* address : {"ftp://127.0.0.1/", "file:///etc/passwd", "127.0.0.1", "http://",
                                "http://user:secret@127.0.0.1/", "http://127.0.0.1:1/"}) {
        EXPECT_FALSE(CApi::Open(address)) << address;
        EXPECT_FALSE(CApi::LastError().empty());
        EXPECT_EQ(CApi::LastError().find("secret"), std::string::npos);
    }
    EXPECT_FALSE(CApi::DoesModelExist(1));
    EXPECT_EQ(CApi::LastError(), "no library of models is open");
}

/** Answers as a server that has nothing, and is slow to say so. */
bool AnswerVersion(const CScriptedRequest& request, CScriptedPeer& peer) {
    if (request.target.find("version") == std::string::npos) return peer.Stall(), false;
    return peer.Answer(200, wire_records::WriteVersion({true, {"1.5"}, "test", false, 1, 1}));
}

TEST_F(ModelsLoadApiTest, CloseEndsWhatRuns) {
    const CScriptedServer server(&AnswerVersion);
    ASSERT_TRUE(CApi::Open(server.Address()));
    auto running = std::async(std::launch::async, [] {
        std::vector<std::byte> picture;
        return CApi::GetPreview(1, picture);
    });
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    CApi::Close();
    EXPECT_FALSE(running.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
}

TEST_F(ModelsLoadApiTest, SettingsNameServerAndToken) {
    const CSettingsGuard guard;
    const CScriptedServer server(&AnswerVersion);
    CSettings::Instance().modelServer = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/";
    CSettings::Instance().modelServerToken = L"s3cret";
    ASSERT_TRUE(OpenModelServer());
    EXPECT_EQ(server.Requests().back().Header("Authorization"), "Bearer s3cret");
    CSettings::Instance().modelServerToken = L"bad\r\nX-Evil: 1";
    ASSERT_TRUE(OpenModelServer());
    EXPECT_EQ(server.Requests().back().head.find("Authorization"), std::string::npos);
    EXPECT_EQ(server.Requests().back().head.find("Evil"), std::string::npos);
}

}  // namespace
