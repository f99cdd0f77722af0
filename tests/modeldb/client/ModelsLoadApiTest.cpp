// SPDX-License-Identifier: MIT
// The program's interface, before a server and before the user's own store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>

#include "CStoreSite.h"
#include "files/CTestFolder.h"
#include "modeldb/client/C3DModelsLoadApi.h"
#include "modeldb/client/model_server.h"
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

class CCountingProgress final : public CBlobProgress {
  public:
    void OnProgressStart(std::int64_t units) override { total = units; }
    void OnProgressStep() override { ++steps; }
    bool DoContinue() override { return steps < most; }
    std::int64_t total = -1, steps = 0, most = 1 << 30;
};

class ModelsLoadApiTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME"})
            ::setenv(name, (m_folder / name).c_str(), 1);
        CResult<CModelStore> store =
            CModelStore::Open(CStoreAddress::Parse(m_folder / "served.sqlite"), EStoreUse::Create);
        m_store = std::make_unique<CModelStore>(std::move(store).Value());
        m_site = std::make_unique<CStoreSite>(*m_store);
        Serve(0);
    }
    void TearDown() override {
        CApi::SetConnLostListner({});
        CApi::SetToken("");
        CApi::Close();
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("XDG_DATA_HOME");
    }
    void Serve(int port) {
        m_server = std::make_unique<CScriptedServer>(
            [this](const auto& request, auto& peer) { return m_site->Answer(request, peer); }, port);
    }
    static bool Upload(const std::string& name, std::string_view file, CBlobProgress* progress = nullptr) {
        CBlobData data(new unsigned char[file.size()], static_cast<std::uint32_t>(file.size()));
        std::ranges::copy(file, data.data);
        const CImageDataTextVec textures = {{"wood.jpg", std::vector<std::byte>(70'000)}, {"../x", {}}};
        return CApi::UploadModel(name, "Upload", data, textures, progress);
    }

    CTestFolder m_folder;
    std::unique_ptr<CModelStore> m_store;
    std::unique_ptr<CStoreSite> m_site;
    std::unique_ptr<CScriptedServer> m_server;
};

class EachLibraryTest : public ModelsLoadApiTest, public testing::WithParamInterface<CLibraryRow> {
  protected:
    void SetUp() override {
        ModelsLoadApiTest::SetUp();
        ASSERT_TRUE(CApi::Open(GetParam().isServer ? m_server->Address() : "")) << CApi::LastError();
        EXPECT_EQ(m_server->Connections(), GetParam().isServer ? 1 : 0);
    }
};
INSTANTIATE_TEST_SUITE_P(, EachLibraryTest,
                         testing::ValuesIn({CLibraryRow{"UserStore"}, CLibraryRow{"Server", true}}),
                         kRowName);

TEST_P(EachLibraryTest, WhatIsUploadedIsListedFoundAndDownloaded) {
    EXPECT_TRUE(CApi::CheckVersion("1.5"));
    EXPECT_FALSE(CApi::CheckVersion("1.4"));
    EXPECT_EQ(CApi::LastError(), "");
    const std::string file(200'000, 'f');
    const std::uint32_t id = CApi::CalcCrc(file.data(), file.size());
    EXPECT_FALSE(ModelExistsOnServer(id));
    CCountingProgress sent;
    ASSERT_TRUE(Upload("Stuhl ü", file, &sent)) << CApi::LastError();
    EXPECT_EQ(sent.steps, sent.total);
    EXPECT_EQ(sent.total, 5);
    EXPECT_TRUE(Upload("again", file)) << "the same file changes nothing";
    EXPECT_TRUE(ModelExistsOnServer(id));
    EXPECT_EQ(CApi::GetModelGroup(id), "Upload");
    EXPECT_EQ(CApi::GetModelCode(id), "Stuhl ü");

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
    EXPECT_EQ(models[0].id, id);
    EXPECT_EQ(pages.steps, pages.total);
    std::vector<CFoundModel> found;
    EXPECT_TRUE(CApi::SearchModels("STUHL", found, nullptr));
    EXPECT_EQ(found.size(), 1U);

    std::wstring name;
    unsigned char* data = nullptr;
    std::uint32_t size = 0;
    CImageDataTextVec textures;
    CCountingProgress got;
    ASSERT_TRUE(DownloadServerModel(id, name, data, size, textures, &got)) << CApi::LastError();
    const CBlobData owned(data, size);
    EXPECT_EQ(name, L"Stuhl ü.3ds");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), file);
    ASSERT_EQ(textures.size(), 2U);
    EXPECT_EQ(textures[0].data, std::vector<std::byte>(70'000));
    EXPECT_EQ(textures[1].name, "../x");
    EXPECT_EQ(got.steps, got.total);
}

TEST_P(EachLibraryTest, ACancelledOrFailedCallLeavesNothing) {
    const std::string file(200'000, 'f');
    const std::uint32_t id = CApi::CalcCrc(file.data(), file.size());
    CCountingProgress progress;
    progress.most = 2;
    EXPECT_FALSE(Upload("chair", file, &progress));
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(CApi::LastError().substr(CApi::LastError().size() - 9), "cancelled");
    EXPECT_FALSE(ModelExistsOnServer(id));
    std::string name = "old", group = "old";
    CBlobData data(new unsigned char[3], 3);
    CImageDataTextVec textures(1);
    EXPECT_FALSE(CApi::DownloadModel(id, name, group, data, textures, nullptr));
    EXPECT_FALSE(CApi::LastError().empty());
    EXPECT_EQ(name + group, "oldold");
    EXPECT_EQ(data.size, 3U);
    EXPECT_EQ(textures.size(), 1U);
}

TEST_P(EachLibraryTest, CallsOfSeveralThreadsDoNotDisturbEachOther) {
    const std::string file(200'000, 'f');
    ASSERT_TRUE(Upload("chair", file));
    const std::uint32_t id = CApi::CalcCrc(file.data(), file.size());
    const auto download = [&] {
        bool good = true;
        for (int i = 0; i < 5; ++i) {
            std::string name, group;
            CBlobData data;
            CImageDataTextVec textures;
            good =
                CApi::DownloadModel(id, name, group, data, textures, nullptr) && data.size == 200'000 && good;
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
    const int port = m_server->Port();
    ASSERT_TRUE(CApi::Open(m_server->Address()));
    m_server.reset();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(CApi::DoesModelExist(1));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(CApi::LastError(), "127.0.0.1:" + std::to_string(port) + ": the server cannot be reached");
    EXPECT_FALSE(CApi::Open("http://127.0.0.1:" + std::to_string(port)));
    Serve(port);
    EXPECT_FALSE(CApi::DoesModelExist(1));
    EXPECT_EQ(CApi::LastError(), "");
    m_server.reset();
    EXPECT_FALSE(CApi::DoesModelExist(1));
    EXPECT_EQ(lost, 2);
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

TEST_F(ModelsLoadApiTest, CloseEndsWhatRuns) {
    m_server = std::make_unique<CScriptedServer>([this](const auto& request, auto& peer) {
        if (request.target.find("version") == std::string::npos) return peer.Stall(), false;
        return m_site->Answer(request, peer);
    });
    ASSERT_TRUE(CApi::Open(m_server->Address()));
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
    CSettings::Instance().modelServer = L"http://127.0.0.1:" + std::to_wstring(m_server->Port()) + L"/";
    CSettings::Instance().modelServerToken = L"s3cret";
    ASSERT_TRUE(OpenModelServer());
    EXPECT_EQ(m_server->Requests().back().Header("Authorization"), "Bearer s3cret");
    EXPECT_FALSE(ModelExistsOnServer(1));
    CSettings::Instance().modelServerToken = L"bad\r\nX-Evil: 1";
    ASSERT_TRUE(OpenModelServer());
    EXPECT_EQ(m_server->Requests().back().head.find("Authorization"), std::string::npos);
    EXPECT_EQ(m_server->Requests().back().head.find("Evil"), std::string::npos);
}

}  // namespace
