// The photo library's folder under damage: an index that cannot be read,
// files a killed save left, temporary files, several processes saving at
// once. A save never deletes nor replaces a file that is there.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/foundation/Transcript.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/uikit/UIImage.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/MP4Bytes.h"

namespace fs = std::filesystem;
using platform::PhotoAsset;
using platform::PhotoLibrary;

namespace {

// Fixture on TempDataRoot: source files go under root_, while every helper acts through the
// process-wide shared library and the shared transcript. As a result, each test sees whatever its
// own earlier saves left in the folder.
class PhotoLibraryStorageTest : public TempDataRoot {
protected:
    // Every call returns the same shared object, so all helpers and test bodies work on one
    // folder.
    PhotoLibrary& library() { return PhotoLibrary::shared(); }
    fs::path folder() { return library().folder(); }

    // Writes the bytes to clip.mp4 under root_ and saves that path. An empty identifier means
    // failure: the error text goes into a non-fatal expectation, and the empty id is still
    // returned.
    std::string saveVideo(const std::string& bytes = makeMP4()) {
        writeFile(root_ / "clip.mp4", bytes);
        std::string error;
        std::string id = library().addVideo(root_ / "clip.mp4", 1, &error);
        EXPECT_FALSE(id.empty()) << error;
        return id;
    }
    // Saves a 2×2 filled image. As in saveVideo, failure shows as an empty id plus an expectation
    // carrying the error text.
    std::string savePhoto() {
        std::string error;
        std::string id = library().addImage(*UIImage::filled(2, 2, 0x336699FF), 1, &error);
        EXPECT_FALSE(id.empty()) << error;
        return id;
    }
    // Collects the bare name of every entry in the library folder, including .lock and the index
    // records, so tests can compare the folder's exact contents.
    std::set<std::string> files() {
        std::set<std::string> names;
        for (auto& entry : fs::directory_iterator(folder())) names.insert(entry.path().filename().string());
        return names;
    }
    // Counts transcript lines from position `since` onward that contain the text; each match adds
    // 1 through the bool. Callers take Transcript::shared().size() before acting so that earlier
    // lines are not counted.
    std::size_t consoleLinesWith(const std::string& text, std::size_t since) {
        std::size_t n = 0;
        for (auto& line : platform::Transcript::shared().since(since)) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(PhotoLibraryStorageTest, AnUnreadableIndexIsSetAsideAndRebuiltFromTheFiles) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"not JSON", [](const fs::path& index) { writeFile(index, "{\"cut short"); }},
        {"a folder", [](const fs::path& index) { fs::create_directories(index / "inside"); }},
    };
    // Each damage case starts from an empty folder, so one case's files and renamed index cannot
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        // Both files use the IMG_0001 stem with no readable index entry. The library can learn of
        // them only from the folder itself.
        const std::string video = makeMP4(100), photo = "the user's photo";
        writeFile(folder() / "IMG_0001.MP4", video);
        writeFile(folder() / "IMG_0001.PNG", photo);
        // The index is damaged after the files exist, so the library's first read meets both the
        // files and the bad index at once.
        c.damage(folder() / "index.json");
        std::size_t start = platform::Transcript::shared().size();

        // Neither save may take IMG_0001, even though the index that would record it is
        // unreadable; the taken names must come from the files on disk.
        std::string newVideo = saveVideo(makeMP4(200));
        std::string newPhoto = savePhoto();
        EXPECT_NE(newVideo, "IMG_0001");
        EXPECT_NE(newPhoto, "IMG_0001");
        EXPECT_EQ(readFile(folder() / "IMG_0001.MP4"), video) << "never replaced";
        EXPECT_EQ(readFile(folder() / "IMG_0001.PNG"), photo) << "never replaced";
        // The unreadable index is renamed, not deleted, and exactly one console line reports the
        // rename.
        EXPECT_TRUE(fs::exists(folder() / "index.json.corrupt"));
        EXPECT_EQ(consoleLinesWith("index.json could not be read; kept as index.json.corrupt", start), 1u);

        // The rebuilt listing must hold the two adopted files plus the two new saves, with nothing
        // else.
        std::set<std::string> listed;
        for (const PhotoAsset& a : library().assets()) listed.insert(a.file);
        EXPECT_EQ(listed,
                  (std::set<std::string>{"IMG_0001.MP4", "IMG_0001.PNG", newVideo + ".MP4", newPhoto + ".PNG"}));
    }
}

TEST_F(PhotoLibraryStorageTest, AFileWithoutAnEntryIsAdoptedAndItsNameNotReused) {
    // The first save takes IMG_0001, so the stray file below occupies the next number.
    std::string first = saveVideo();
    // A save killed after its file was placed and before its entry was written.
    writeFile(folder() / "IMG_0002.MP4", "half a video");
    std::size_t start = platform::Transcript::shared().size();
    // The stray IMG_0002.MP4 holds its number, so the save goes to IMG_0003 and the half-written
    // bytes are left untouched.
    std::string next = saveVideo();
    EXPECT_EQ(next, "IMG_0003");
    EXPECT_EQ(readFile(folder() / "IMG_0002.MP4"), "half a video");
    auto assets = library().assets();
    ASSERT_EQ(assets.size(), 3u);
    // Assets come back in number order. The adopted file is listed as a Video even though its
    // bytes are not an MP4 container.
    EXPECT_EQ(assets[1].file, "IMG_0002.MP4");
    EXPECT_EQ(assets[1].kind, PhotoAsset::Kind::Video);
    EXPECT_EQ(consoleLinesWith("adopted IMG_0002.MP4", start), 1u);
}

TEST_F(PhotoLibraryStorageTest, ANameTakenOnDiskIsSkippedEvenWhileTheLibraryIsOpen) {
    saveVideo();
    // Placed by hand while this process has the library open: the index knows nothing of it.
    writeFile(folder() / "IMG_0002.PNG", "someone else's");
    // Only IMG_0001 is in the index, yet the save skips IMG_0002 because a file with that name is
    // already on disk.
    EXPECT_EQ(savePhoto(), "IMG_0003");
    EXPECT_EQ(readFile(folder() / "IMG_0002.PNG"), "someone else's");
}

TEST_F(PhotoLibraryStorageTest, AJournalCutShortKeepsItsWholeLinesAndIsFoldedIntoTheIndexAtOpen) {
    saveVideo();
    savePhoto();
    fs::path journal = folder() / "index.journal";
    // Each save appends one entry line to index.journal, so two saves leave it in place.
    ASSERT_TRUE(fs::exists(journal)) << "a save appends to the journal";
    std::string text = readFile(journal);
    // A third line, cut short by a kill mid-append.
    writeFile(journal, text + R"({"id":"IMG_0009","kind":"pho)");
    // With an empty index, the two assets can only come from the journal's whole lines or from the
    // files. The cut line naming IMG_0009 must add nothing.
    writeFile(folder() / "index.json", "[]\n");  // a new index: the library reads its folder afresh

    auto assets = library().assets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].identifier, "IMG_0001");
    EXPECT_EQ(assets[1].identifier, "IMG_0002");
    // Opening writes the journal's entries into index.json and removes the journal. Reparsing must
    // succeed and yield exactly two entries.
    EXPECT_FALSE(fs::exists(journal)) << "folded into the index";
    auto reread = platform::photoindex::parseIndex(readFile(folder() / "index.json"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->size(), 2u);
}

TEST_F(PhotoLibraryStorageTest, TemporaryFilesOfEndedSavesAreRemovedNotAdopted) {
    savePhoto();
    // A name with a .tmp. suffix counts as temporary: it is removed at open, not adopted as
    // IMG_0002.PNG.
    writeFile(folder() / "IMG_0002.PNG.tmp.99999999.0", "left by a killed save");
    writeFile(folder() / "index.json.tmp.99999999.3", "[");
    writeFile(folder() / "index.json", "[]\n");  // a new index: the library reads its folder afresh
    EXPECT_EQ(library().assets().size(), 1u);
    // Nothing beyond the lock, the one photo and the index remains. Both temporary files are gone,
    // and the journal is gone too.
    EXPECT_EQ(files(), (std::set<std::string>{".lock", "IMG_0001.PNG", "index.json"}));
}

// The stored file is a copy: deleting the source afterwards leaves the library's file
// byte-identical to makeMP4(300).
TEST_F(PhotoLibraryStorageTest, TheSourceOfAVideoMayGoOnceItIsSaved) {
    std::string id = saveVideo(makeMP4(300));
    fs::remove(root_ / "clip.mp4");
    EXPECT_EQ(readFile(folder() / (id + ".MP4")), makeMP4(300));
}

TEST_F(PhotoLibraryStorageTest, SeveralProcessesSavingAtOnceLoseNothing) {
    constexpr int kProcesses = 4, kSaves = 12;
    // The folder exists before any fork, so every child starts from the same directory.
    fs::create_directories(folder());
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // Child branch. _exit skips atexit handlers and static destructors, and status 0 is
        // reported only when all 12 saves returned an id.
        if (pid == 0) {
            int saved = 0;
            for (int i = 0; i < kSaves; ++i) {
                std::string error;
                // Each non-empty id counts as one save; each save is a 1×1 image.
                saved += !PhotoLibrary::shared().addImage(*UIImage::filled(1, 1, 0xFF), 1, &error).empty();
            }
            ::_exit(saved == kSaves ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that crashed, or had any failed save, fails this expectation.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Read only after every child has exited. 4 × 12 = 48 assets with 48 distinct identifiers
    // means no name was taken twice and no entry was lost.
    auto assets = library().assets();
    std::set<std::string> ids, assetFiles;
    for (const PhotoAsset& a : assets) {
        ids.insert(a.identifier);
        assetFiles.insert(a.file);
    }
    EXPECT_EQ(assets.size(), std::size_t{kProcesses * kSaves});
    EXPECT_EQ(ids.size(), assets.size());
    std::set<std::string> onDisk = files();
    // Removing the three record files leaves only asset files, and these must match the listed
    // files one for one.
    for (const char* record : {".lock", "index.json", "index.journal"}) onDisk.erase(record);
    EXPECT_EQ(onDisk, assetFiles) << "every file an asset, every asset a file";
}

TEST_F(PhotoLibraryStorageTest, OnlyAWholeMP4ContainerIsAVideo) {
    auto box = [](const char* type, const std::string& body) { return makeBox(type, body); };
    // Builds a box with a 64-bit size: a 32-bit size field of 1, the type, then the total size as
    // 8 big-endian bytes. The 16 counts the 4 + 4 + 8 head bytes, so a 50-byte body gives 66.
    auto large = [](const char* type, const std::string& body) {
        uint64_t size = 16 + body.size();
        std::string out{0, 0, 0, 1};
        out += type;
        // Shifts run from 56 down to 0, so the most significant byte is written first.
        for (int shift = 56; shift >= 0; shift -= 8) out += char(size >> shift);
        return out + body;
    };
    const std::string ftyp = box("ftyp", "isom"), moov = box("moov", std::string(20, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
        bool video;
    };
    // The cases expect a video to start with ftyp and contain moov, with boxes covering the file
    // exactly. A size of 0 runs to the end, while a size below the 8-byte head, a size past the
    // end, or trailing bytes each reject the file.
    const std::vector<Case> cases = {
        {"whole", makeMP4(), true},
        {"a 64-bit size", ftyp + moov + large("mdat", std::string(50, 'x')), true},
        {"size 0 runs to the end", ftyp + moov + std::string("\0\0\0\0mdat", 8) + std::string(30, 'x'), true},
        {"only the head of one",
         std::string("\0\0\0\x08"
                     "ftyp",
                     8),
         false},
        {"a head claiming more than the file",
         std::string("\0\0\x10\0"
                     "ftyp",
                     8),
         false},
        {"shorter than a head", "ftyp", false},
        {"no movie box", ftyp + box("mdat", "xx"), false},
        {"bytes after the last box", makeMP4() + "junk", false},
        {"last box cut short", makeMP4().substr(0, makeMP4().size() - 1), false},
        {"first box is not ftyp", moov + ftyp, false},
        {"a box smaller than its head", ftyp + moov + std::string("\0\0\0\x04mdat", 8), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same v.mp4, so only the current case's bytes are checked.
        writeFile(root_ / "v.mp4", c.bytes);
        EXPECT_EQ(platform::isMP4File(root_ / "v.mp4"), c.video) << c.name;
    }
}

// Records that disagree with the folder: the library still reports one asset
// per file on disk, says what it set right, and saves go on.
TEST_F(PhotoLibraryStorageTest, DamagedRecordsCountEachFileOnDiskOnce) {
    // Sets only the identifier and file; every other field keeps the PhotoAsset default.
    auto entry = [](const char* id, const char* file) {
        PhotoAsset a;
        a.identifier = id;
        a.file = file;
        return a;
    };
    // Index and journal text are produced by the library's own formatIndex and journalLine, so
    // only the records' content is damaged, never their format.
    auto index = [](std::vector<PhotoAsset> entries) { return platform::photoindex::formatIndex(entries); };
    auto journal = [](std::vector<PhotoAsset> entries) {
        std::string text;
        for (const PhotoAsset& a : entries) text += platform::photoindex::journalLine(a);
        return text;
    };
    // Four consistent entries, each matching a file written in the loop below.
    const std::vector<PhotoAsset> sound = {entry("IMG_0001", "IMG_0001.PNG"), entry("IMG_0002", "IMG_0002.PNG"),
                                           entry("IMG_0003", "IMG_0003.PNG"), entry("IMG_0004", "IMG_0004.PNG")};
    // Returns a copy of sound with the extra entries appended; sound itself is left unchanged.
    auto with = [&](std::vector<PhotoAsset> more) {
        auto all = sound;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char* name;
        std::string index, journal;
        bool lockIsAFolder;
        std::string console;  // a line that says what was set right, if any
    };
    // Duplicate names must collapse to one asset per file, with no console line expected. Entries
    // for missing files are dropped with a line, and a directory at .lock is renamed aside.
    const std::vector<Case> cases = {
        {"sound records", index(sound), "", false, ""},
        {"the index names one file twice", index(with({entry("IMG_0005", "IMG_0002.PNG")})), "", false, ""},
        {"the journal names a file the index names", index(sound), journal({entry("IMG_0005", "IMG_0003.PNG")}), false,
         ""},
        {"the journal names one file twice", "",
         journal(with({entry("IMG_0007", "IMG_0001.PNG"), entry("IMG_0008", "IMG_0001.PNG")})), false, ""},
        {"an index entry whose file is gone", index(with({entry("IMG_0005", "IMG_0005.PNG")})), "", false,
         "dropped the entry of IMG_0005.PNG, whose file is gone"},
        {"a journal entry whose file is gone", index(sound), journal({entry("IMG_0006", "IMG_0006.MP4")}), false,
         "dropped the entry of IMG_0006.MP4, whose file is gone"},
        {"the lock file is a folder", index(sound), "", true,
         "The photo library's lock file, not a file, at " + (folder() / ".lock").string() +
             " could not be read; kept as .lock.corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        for (const PhotoAsset& a : sound) writeFile(folder() / a.file, "the user's photo");
        // Empty text means the record is not written at all, which is different from writing an
        // empty file.
        if (!c.index.empty()) writeFile(folder() / "index.json", c.index);
        if (!c.journal.empty()) writeFile(folder() / "index.journal", c.journal);
        // A non-empty directory stands where the lock file should be.
        if (c.lockIsAFolder) fs::create_directories(folder() / ".lock" / "inside");
        std::size_t start = platform::Transcript::shared().size();

        // A multiset is used so that a file listed twice shows a count of 2, which a set would
        // hide.
        auto listed = [&] {
            std::multiset<std::string> names;
            for (const PhotoAsset& a : library().assets()) names.insert(a.file);
            return names;
        };
        EXPECT_EQ(listed(),
                  (std::multiset<std::string>{"IMG_0001.PNG", "IMG_0002.PNG", "IMG_0003.PNG", "IMG_0004.PNG"}));
        // Only cases with console text check the transcript; the other cases do not assert that no
        // line was printed.
        if (!c.console.empty()) {
            EXPECT_EQ(consoleLinesWith(c.console, start), 1u);
        }
        // After the recovery, a save must still work and add exactly one asset whose file is
        // listed once.
        std::string saved = savePhoto();
        EXPECT_EQ(listed().size(), 5u);
        EXPECT_EQ(listed().count(saved + ".PNG"), 1u);
    }
}

TEST_F(PhotoLibraryStorageTest, FilesRemovedOrAddedByHandWhileOpenAreCountedAsTheyAre) {
    savePhoto();
    std::string second = savePhoto();
    EXPECT_EQ(library().assets().size(), 2u);
    // One listed file is deleted and an unlisted one is added while the library is open. The
    // listing must follow the disk in both directions.
    fs::remove(folder() / (second + ".PNG"));
    writeFile(folder() / "IMG_0042.PNG", "copied in by hand");
    std::set<std::string> listed;
    for (const PhotoAsset& a : library().assets()) listed.insert(a.file);
    EXPECT_EQ(listed, (std::set<std::string>{"IMG_0001.PNG", "IMG_0042.PNG"}));
}

}  // namespace
