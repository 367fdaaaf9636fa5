/*
 * Tests the standard user defaults against a temporary data root, where resetStandard drops the
 * loaded instance so the next read loads from disk again. Writes count in memory at once and reach
 * disk on a background write queue. HeldWriteQueue blocks that queue so a test can see what is
 * only in memory or in journal segments beside the file, and storedFile and journalSegments read
 * the disk state back. A file or journal that cannot be read, or a folder in its place, is moved
 * aside under a .corrupt name and reported in the transcript, which logged searches from a
 * remembered position. Later cases cover threads, exit, kill and damaged journals.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "FoundationTestSupport.h"
#include "host/app/HostApp.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Transcript.h"

namespace {

using UserDefaults = TempDataRoot;

// Looks up the standard instance on every call, so a read after resetStandard goes to the newly
// loaded store.
bool readBool(const char* key) {
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    return objc::send<bool>(defaults, SEL_("boolForKey:"), objc::str(key));
}

TEST_F(UserDefaults, ValuesSurviveANewProcess) {
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("disableMark"));
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("likeConfirmation"));
    // Setting and then removing the key leaves it absent, so after reloading it reads false, like
    // a key never stored.
    objc::send(defaults, SEL_("removeObjectForKey:"), objc::str("likeConfirmation"));
    defaults = nullptr;

    NSUserDefaults::resetStandard();  // the next life of the process reads the file again
    EXPECT_TRUE(readBool("disableMark"));
    EXPECT_FALSE(readBool("likeConfirmation"));
    EXPECT_FALSE(readBool("neverStored"));
}

TEST_F(UserDefaults, BoolsReadFromNumbersAndTexts) {
    struct Case {
        objc::ObjectRef value;
        bool expected;
    };
    // Each case overwrites the same key. Numbers read true when nonzero, as 2 and 0.0 show. The
    // texts YES, true and 1 read true, while NO and yes please read false.
    const Case cases[] = {
        {NSNumber::make(true), true},  {NSNumber::make(0L), false},     {NSNumber::make(2L), true},
        {objc::str("YES"), true},      {objc::str("true"), true},       {objc::str("1"), true},
        {objc::str("NO"), false},      {objc::str("yes please"), false}, {NSNumber::make(0.0), false},
    };
    for (const auto& c : cases) {
        NSUserDefaults::standard().setObject("key", c.value);
        EXPECT_EQ(readBool("key"), c.expected) << objc::textOf(objc::send<objc::ObjectRef>(c.value, SEL_("description")));
    }
}

TEST_F(UserDefaults, AnUnreadableFileIsKeptAsideNotOverwritten) {
    const std::string garbage = "this is not a property list";
    // Bytes that are not a property list are placed where the store file goes, before anything
    // loads it.
    writeFile(NSUserDefaults::storePath(), garbage);
    // Remembering the transcript size lets the search below look only at lines this test caused.
    std::size_t before = platform::Transcript::shared().size();

    EXPECT_FALSE(readBool("disableMark"));
    NSUserDefaults::standard().setObject("disableMark", NSNumber::make(true));

    auto aside = NSUserDefaults::storePath();
    aside += ".corrupt";
    // The original bytes survive unchanged under the .corrupt name instead of being overwritten by
    // the new save.
    EXPECT_EQ(readFile(aside), garbage);
    bool logged = false;
    for (auto& line : platform::Transcript::shared().since(before))
        logged = logged || line.find("could not be read") != std::string::npos;
    EXPECT_TRUE(logged);
    NSUserDefaults::resetStandard();
    EXPECT_TRUE(readBool("disableMark")) << "the new store is written beside the kept file";
}

}  // namespace

namespace {

TEST_F(UserDefaults, StoresACopyAndRefusesWhatNoPropertyListHolds) {
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    // A mutable text holding YES is stored and then changed to NO; reading true afterwards shows
    // the store kept its own value.
    auto text = NSMutableString::make("YES");
    objc::send(defaults, SEL_("setObject:forKey:"), text, objc::str("typed"));
    text->text = "NO";
    EXPECT_TRUE(readBool("typed")) << "a later change to the caller's object does not reach the defaults";

    // A plain NSObject has no property-list form, so the key stays unset, and the saves that
    // follow still go through.
    objc::send(defaults, SEL_("setObject:forKey:"), objc::makeObject(objc_getClass("NSObject")), objc::str("odd"));
    EXPECT_EQ(NSUserDefaults::standard().objectForKey("odd"), nullptr);
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("after"));
    NSUserDefaults::resetStandard();
    EXPECT_TRUE(readBool("after")) << "later values are still saved";
    EXPECT_TRUE(readBool("typed"));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

objc::ObjectRef standardDefaults() {
    return objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
}

// True when any transcript line from position since onward contains text.
bool logged(std::size_t since, const std::string& text) {
    for (auto& line : platform::Transcript::shared().since(since))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// What the defaults file holds now, as a dictionary (nil when it is not one).
objc::Ref<NSDictionary> storedFile() {
    // Reads the whole file as raw bytes; the parse result is narrowed to a dictionary, giving nil
    // for anything else.
    std::ifstream in(NSUserDefaults::storePath(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    objc::ObjectRef parsed = platform::plist::parse(bytes, false);
    return objc::as<NSDictionary>(parsed);
}

// The journal segments beside the defaults file, by name.
std::vector<fs::path> journalSegments() {
    std::vector<fs::path> found;
    std::string prefix = NSUserDefaults::storePath().filename().string() + ".journal.";
    for (auto& entry : fs::directory_iterator(NSUserDefaults::storePath().parent_path()))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    // Sorting compares whole paths, so segments come back in text order of their names.
    std::sort(found.begin(), found.end());
    return found;
}

// Keeps the defaults' write queue busy until released, so a test sees what
// waits for it and what does not.
class HeldWriteQueue {
public:
    HeldWriteQueue() {
        // Queues a task that blocks on the shared future; writes queued after it wait until
        // release fulfils the promise.
        NSUserDefaults::writeQueue().async([gate = gate_.get_future().share()] { gate.wait(); });
    }
    // Releasing in the destructor keeps a failed assertion from leaving the write queue blocked.
    ~HeldWriteQueue() { release(); }
    void release() {
        // The flag lets release be called twice, because a promise may be fulfilled only once and
        // a second set_value throws.
        if (released_) return;
        released_ = true;
        gate_.set_value();
        // The tests read the file right after release returns, so the waiting writes must have
        // reached disk by then.
        platform::MainQueue::shared().settle();
    }

private:
    std::promise<void> gate_;
    bool released_ = false;
};

TEST_F(UserDefaults, AFolderWhereTheFileShouldBeIsSetAsideAndTheAppGoesOn) {
    // A folder with something inside occupies the store's path, so loading cannot read it as a
    // file.
    fs::create_directories(NSUserDefaults::storePath() / "inside");
    std::size_t before = platform::Transcript::shared().size();

    EXPECT_FALSE(readBool("disableMark"));
    EXPECT_TRUE(logged(before, "could not be read"));
    auto aside = NSUserDefaults::storePath();
    aside += ".corrupt";
    // The folder was moved aside whole, contents included, leaving the path free for the next
    // save.
    EXPECT_TRUE(fs::is_directory(aside / "inside"));

    objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("disableMark"));
    EXPECT_TRUE(objc::send<bool>(standardDefaults(), SEL_("synchronize")));
    NSUserDefaults::resetStandard();
    EXPECT_TRUE(readBool("disableMark"));
}

TEST_F(UserDefaults, ASaveThatCannotWriteIsAConsoleLineNotAnException) {
    EXPECT_FALSE(readBool("disableMark"));  // loaded; now something takes the file's place
    fs::create_directories(NSUserDefaults::storePath() / "inside");
    std::size_t before = platform::Transcript::shared().size();

    EXPECT_NO_THROW(objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("disableMark")));
    // The failed write shows as a false result from synchronize and as a transcript line naming
    // the path, while the in-memory value stays.
    EXPECT_FALSE(objc::send<bool>(standardDefaults(), SEL_("synchronize")));
    EXPECT_TRUE(readBool("disableMark")) << "the value still counts in memory";
    EXPECT_TRUE(logged(before, "user defaults could not be saved to " + NSUserDefaults::storePath().string()));
    platform::MainQueue::shared().settle();
}

TEST_F(UserDefaults, ReadsHandOutImmutableValuesBeforeAndAfterARestart) {
    auto inner = NSMutableArray::make();
    inner->items.push_back(NSNumber::make(1L));
    auto dict = NSMutableDictionary::make();
    dict->set("list", inner);
    // A mutable dictionary holding a mutable array goes in. Reads both before and after reloading
    // must come back as the immutable classes at each level.
    objc::send(standardDefaults(), SEL_("setObject:forKey:"), dict, objc::str("settings"));

    for (bool restarted : {false, true}) {
        if (restarted) NSUserDefaults::resetStandard();
        auto read = objc::send<objc::ObjectRef>(standardDefaults(), SEL_("objectForKey:"), objc::str("settings"));
        ASSERT_TRUE(read) << "restarted " << restarted;
        EXPECT_EQ(read->isa, NSDictionary::cls()) << "restarted " << restarted;
        EXPECT_FALSE(class_respondsToSelector(read->isa, SEL_("setObject:forKey:"))) << "restarted " << restarted;
        auto list = objc::send<objc::ObjectRef>(read, SEL_("objectForKey:"), objc::str("list"));
        ASSERT_TRUE(list) << "restarted " << restarted;
        EXPECT_EQ(list->isa, NSArray::cls()) << "restarted " << restarted;
    }
}

TEST_F(UserDefaults, BoolsAndObjectsReplaceEachOtherUnderOneKeyInMemoryAndOnDisk) {
    auto defaults = standardDefaults();
    auto key = objc::str("mixed");
    // Gives the stored object's description, or the text nil when the key is absent.
    auto describe = [&] {
        auto value = objc::send<objc::ObjectRef>(defaults, SEL_("objectForKey:"), key);
        return value ? objc::textOf(objc::send<objc::ObjectRef>(value, SEL_("description"))) : "nil";
    };
    struct Step {
        std::function<void()> change;
        bool reads;
        const char* described;
    };
    // Each step changes the one key and states what boolForKey and the description must then give.
    // A stored true describes as 1, a stored NO text reads false, and removal leaves nil.
    const Step steps[] = {
        {[&] { objc::send(defaults, SEL_("setBool:forKey:"), true, key); }, true, "1"},
        {[&] { objc::send(defaults, SEL_("setObject:forKey:"), objc::str("NO"), key); }, false, "NO"},
        {[&] { objc::send(defaults, SEL_("setBool:forKey:"), false, key); }, false, "0"},
        {[&] { objc::send(defaults, SEL_("removeObjectForKey:"), key); }, false, "nil"},
        {[&] { objc::send(defaults, SEL_("setBool:forKey:"), true, key); }, true, "1"},
    };
    int n = 0;
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(objc::send<bool>(defaults, SEL_("boolForKey:"), key), step.reads) << "step " << n;
        EXPECT_EQ(describe(), step.described) << "step " << n;
        ++n;
    }
    // After a reload, only the last step, a true bool, remains on disk.
    NSUserDefaults::resetStandard();
    defaults = standardDefaults();
    EXPECT_TRUE(objc::send<bool>(defaults, SEL_("boolForKey:"), key));
    EXPECT_EQ(describe(), "1");
}

TEST_F(UserDefaults, ReadersOnOtherThreadsSeeEachChangeWhileKeysAreAdded) {
    objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("kept"));
    std::atomic<bool> done{false};
    std::atomic<int> wrongReads{0};
    std::atomic<int> flipsSeen{0};
    std::vector<std::thread> readers;
    // Four readers loop until done and fetch the standard instance on each pass. The key kept was
    // set true before they start, so any false read of it counts as wrong.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            auto kept = objc::str("kept");
            auto flipped = objc::str("flipped");
            bool last = false;
            while (!done.load()) {
                auto defaults = &NSUserDefaults::standard();
                if (!objc::send<bool>(defaults, SEL_("boolForKey:"), kept.get())) ++wrongReads;
                bool now = objc::send<bool>(defaults, SEL_("boolForKey:"), flipped.get());
                if (now != last) ++flipsSeen;
                last = now;
            }
        });
    // Enough new keys that the store grows several times under the readers.
    for (int i = 0; i < 3000; ++i) {
        // Each pass adds a new key and flips another; the last pass, i of 2999, is odd, so flipped
        // ends false.
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("added" + std::to_string(i)));
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), i % 2 == 0, objc::str("flipped"));
    }
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrongReads.load(), 0);
    EXPECT_TRUE(readBool("added2999"));
    EXPECT_FALSE(readBool("flipped"));
    platform::MainQueue::shared().settle();
}

TEST_F(UserDefaults, ChangesCountAtOnceAndAreWrittenOffTheCallersThreadTogether) {
    // While the queue is held none of the fifty saves can run, so any file on disk would have to
    // come from the caller's thread.
    HeldWriteQueue held;
    for (int i = 0; i < 50; ++i)
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), i % 2 == 0, objc::str("flip" + std::to_string(i % 5)));
    EXPECT_TRUE(readBool("flip1")) << "counts in memory at once";
    EXPECT_FALSE(fs::exists(NSUserDefaults::storePath())) << "the caller did not write the file";

    // Once released, the held writes run and the file holds all five keys.
    held.release();
    auto written = storedFile();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->entries.size(), 5u);
    EXPECT_FALSE(platform::DefaultsStore::truthOf(written->find("flip0")));  // last stored at 45
    EXPECT_TRUE(platform::DefaultsStore::truthOf(written->find("flip1")));   // and at 46
}

TEST_F(UserDefaults, PendingChangesAreWrittenAtSynchronizeBackgroundAndExit) {
    struct Case {
        const char* name;
        std::function<void()> flush;
    };
    // Each flush runs while the write queue is held, so the file can contain the key only if that
    // flush writes it without waiting for the queue.
    const Case cases[] = {
        {"synchronize", [] { EXPECT_TRUE(objc::send<bool>(standardDefaults(), SEL_("synchronize"))); }},
        {"the end of this life of the process", [] { NSUserDefaults::resetStandard(); }},
        {"the app entering the background",
         [this] {
             // Launches the host app on this fixture's data root and sends it to the background,
             // which must write the pending change.
             host::HostApp app({root_, VORL_BINARY_DIR "/Facebook.app", {}, true});
             ASSERT_TRUE(app.launch());
             app.enterBackground();
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        HeldWriteQueue held;
        // A new key per case, pending0 to pending2, so a case cannot pass on an earlier case's
        // write.
        std::string key = "pending" + std::to_string(n++);
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str(key));
        c.flush();
        auto written = storedFile();
        ASSERT_TRUE(written) << c.name;
        EXPECT_TRUE(written->find(key)) << c.name;
    }
}

TEST_F(UserDefaults, ExitWritesWhatIsPending) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HeldWriteQueue held;  // exit does not unwind: still holding the queue while exit writes
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("atExit"));
        // std::exit runs exit-time handlers but not local destructors, so held never releases and
        // the key can reach disk only through a save made at exit.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have exited normally with status 0, not crashed or been killed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto written = storedFile();
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->find("atExit"));
}

// A child stores a counter in a loop, writing the file each time; killed at a
// random point, it must leave the file it wrote last or the one before, whole.
TEST_F(UserDefaults, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    // Twenty numbered fillers form the starting file, so a torn write would show up as missing or
    // wrong fillers.
    constexpr long kFillers = 20;
    auto start = NSDictionary::make();
    for (long i = 0; i < kFillers; ++i) start->set("filler" + std::to_string(i), NSNumber::make(i));
    std::mt19937 random(std::random_device{}());
    for (int trial = 0; trial < 10; ++trial) {
        // Each trial restores the starting file and removes journal segments, so the child always
        // begins from exactly the twenty fillers.
        ASSERT_TRUE(platform::plist::writeFile(NSUserDefaults::storePath(), start, platform::plist::Format::Binary));
        for (const fs::path& segment : journalSegments()) fs::remove(segment);  // the file alone is the start
        int pipe_[2];
        ASSERT_EQ(pipe(pipe_), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_[0]);
            auto defaults = standardDefaults();
            // Pass 0 only synchronizes. Each later pass stores counter equal to i and synchronizes
            // before reporting i through the pipe.
            for (long i = 0;; ++i) {
                if (i > 0) objc::send(defaults, SEL_("setObject:forKey:"), NSNumber::make(i), objc::str("counter"));
                objc::send<bool>(defaults, SEL_("synchronize"));
                // A report that cannot be written ends the child with _exit, which skips exit-time
                // handlers.
                if (write(pipe_[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(pipe_[1]);
        long reported = -1;
        // Reads between one and six reports; the last one read is a counter whose synchronize had
        // already finished before the kill.
        for (int wanted = std::uniform_int_distribution<int>(1, 6)(random); wanted > 0; --wanted)
            ASSERT_EQ(read(pipe_[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        const long killedAfter = reported;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Draining the pipe after the kill finds the last number the child reported; the child may
        // also have saved one more counter without reporting it.
        while (read(pipe_[0], &reported, sizeof reported) == sizeof reported) {
        }
        close(pipe_[0]);

        auto written = storedFile();
        ASSERT_TRUE(written) << "trial " << trial;
        long counter = 0;
        if (auto* n = objc::as<NSNumber>(written->find("counter"))) counter = n->longValue();
        // For example, if reads give 0, 1 and 2 and 3 is still in the pipe, killedAfter is 2,
        // reported is 3, and the file may hold 2, 3 or 4.
        EXPECT_GE(counter, killedAfter) << "trial " << trial;
        EXPECT_LE(counter, reported + 1) << "trial " << trial;
        // A counter of 0 means no counter key was ever saved, so only the fillers are present;
        // otherwise there is one key more.
        EXPECT_EQ(written->entries.size(), std::size_t(kFillers) + (counter > 0)) << "trial " << trial;
        for (long i = 0; i < kFillers; ++i) {
            auto* filler = objc::as<NSNumber>(written->find("filler" + std::to_string(i)));
            ASSERT_TRUE(filler && filler->longValue() == i) << "trial " << trial << " filler " << i;
        }
    }
}

}  // namespace

namespace {

// What a read of each key gives: "on", "off", "absent", or an object's description.
std::string shown(const char* key) {
    objc::ObjectRef value = NSUserDefaults::standard().objectForKey(key);
    if (!value) return "absent";
    if (objc::as<NSString>(value)) return objc::textOf(value);
    // Anything that is not text is shown by how boolForKey reads it.
    return NSUserDefaults::standard().boolForKey(key) ? "on" : "off";
}

// Kept in the journal: a switch, a text and, last, a second switch. A damaged
// or cut-short end loses at most what it damaged; the rest is replayed, and
// the next save leaves a whole file and no journal behind.
TEST_F(UserDefaults, ADamagedOrCutShortJournalEndIsPassedOver) {
    std::string sound;
    {
        HeldWriteQueue held;  // no save: the changes are only in the journal
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("kept"));
        objc::send(standardDefaults(), SEL_("setObject:forKey:"), objc::str("hello"), objc::str("note"));
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("last"));
        // All three changes went into one journal segment, whose bytes become the undamaged
        // starting point.
        auto segments = journalSegments();
        ASSERT_EQ(segments.size(), 1u);
        sound = readFile(segments[0]);
    }
    // The last record's size, 4 + 1 + 4 + 4 + 4 or 17 bytes for the key last, used to cut that
    // record from the end.
    const std::size_t lastRecord = 4 + 1 + 4 + std::string("last").size() + 4;
    std::string flipped = sound;
    // Flips one bit six bytes from the end, inside the 17-byte last record.
    flipped[flipped.size() - 6] ^= 0x20;
    struct Case {
        const char* name;
        std::string segment;
        bool lastKept;
    };
    // The cut cases end inside the last record: one byte short, or keeping only its first four or
    // three bytes. The appended cases leave all three records whole, so last must survive them.
    const std::vector<Case> cases = {
        {"whole", sound, true},
        {"the last record cut short by a byte", sound.substr(0, sound.size() - 1), false},
        {"the last record cut short to its length", sound.substr(0, sound.size() - lastRecord + 4), false},
        {"the last record cut short to less than a length", sound.substr(0, sound.size() - lastRecord + 3), false},
        {"a byte of the last record changed", flipped, false},
        {"zeros after the records", sound + std::string(64, '\0'), true},
        {"a length past the end", sound + std::string("\xff\xff\xff\x7f\x01\x02\x03\x04\x05", 9), true},
        {"garbage after the records", sound + "not a record at all, but long enough to look like one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset instance and an emptied data folder holding only this
        // journal as segment 0, with no store file.
        NSUserDefaults::resetStandard();
        fs::remove_all(NSUserDefaults::storePath().parent_path());
        writeFile(NSUserDefaults::storePath().string() + ".journal.0", c.segment);

        EXPECT_EQ(shown("kept"), "on");
        EXPECT_EQ(shown("note"), "hello");
        EXPECT_EQ(shown("last"), c.lastKept ? "on" : "absent");
        // A new change and a synchronize fold the journal into the file: kept, note, after and,
        // when whole, last, giving 4 or 3 entries.
        objc::send(standardDefaults(), SEL_("setBool:forKey:"), false, objc::str("after"));
        EXPECT_TRUE(objc::send<bool>(standardDefaults(), SEL_("synchronize")));
        EXPECT_TRUE(journalSegments().empty()) << "folded into the file";
        auto written = storedFile();
        ASSERT_TRUE(written);
        EXPECT_EQ(written->entries.size(), c.lastKept ? 4u : 3u);

        // Reloading reads the folded file alone, since no journal remains.
        NSUserDefaults::resetStandard();
        EXPECT_EQ(shown("kept"), "on");
        EXPECT_EQ(shown("note"), "hello");
        EXPECT_EQ(shown("after"), "off");
    }
}

TEST_F(UserDefaults, AFolderWhereAJournalShouldBeIsSetAsideAndTheAppGoesOn) {
    // A folder with contents sits where journal segment 0 goes.
    fs::create_directories(NSUserDefaults::storePath().string() + ".journal.0/inside");
    std::size_t before = platform::Transcript::shared().size();
    EXPECT_FALSE(readBool("disableMark"));
    // The logged line names where the folder was set aside; loading goes on without it, and later
    // saves persist.
    EXPECT_TRUE(logged(before, "could not be read; kept as com.facebook.Facebook.plist.journal.0.corrupt"));
    objc::send(standardDefaults(), SEL_("setBool:forKey:"), true, objc::str("disableMark"));
    NSUserDefaults::resetStandard();
    EXPECT_TRUE(readBool("disableMark"));
}

}  // namespace
