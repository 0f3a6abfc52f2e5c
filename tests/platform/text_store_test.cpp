// The kept documents' stores: a file written through whole and read once, bounded, forgiving of
// whatever lies at its path; a failing place keeps the text in memory and says so once per run of
// failures.
#include "platform/core/text_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/platform/file_test_support.h"

namespace halka::platform {
namespace {

namespace fs = std::filesystem;
using halka::testing::filesIn;
using halka::testing::readFile;
using halka::testing::writeFile;

class TextStoreTest : public halka::testing::FolderTest {
 protected:
  fs::path file() const { return dir_ / "halka" / "records"; }
  void listen(TextStore& store) {
    store.setWarningHandler([this](const std::string& m) { warnings_.push_back(m); });
  }
  std::vector<std::string> warnings_;
};

TEST_F(TextStoreTest, WritesTheWholeTextAndReadsItBackInTheNextRun) {
  {
    FileTextStore store(file(), "records");
    EXPECT_EQ(store.text(), "");
    EXPECT_FALSE(fs::exists(dir_ / "halka")) << "reading must not create anything";
    store.write("first\n");
    store.write("second, longer\n");
    EXPECT_EQ(store.text(), "second, longer\n");
    EXPECT_FALSE(store.lastWriteFailed());
  }
  EXPECT_EQ(readFile(file()), "second, longer\n");
  EXPECT_EQ(FileTextStore(file(), "records").text(), "second, longer\n");
  EXPECT_EQ(filesIn(file().parent_path()), std::vector<std::string>{"records"});
  // Any bytes survive.
  const std::string binary("a\0b\xff\n", 5);
  FileTextStore(file(), "records").write(binary);
  EXPECT_EQ(FileTextStore(file(), "records").text(), binary);
}

// A file larger than the store reads is not lost to the first write: it is kept beside, whole.
TEST_F(TextStoreTest, ReadsOnlyTheHeadOfAHugeFileAndKeepsTheFileAsideBeforeReplacingIt) {
  fs::create_directories(file().parent_path());
  const std::string huge(TextStore::kMaxBytes + 100, 'x');
  writeFile(file(), huge);
  FileTextStore store(file(), "records");
  listen(store);
  EXPECT_EQ(store.text().size(), TextStore::kMaxBytes);
  EXPECT_FALSE(store.readWhole());
  store.write("new\n");
  EXPECT_EQ(readFile(file()), "new\n");
  EXPECT_EQ(readFile(dir_ / "halka" / "records.unreadable"), huge);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("kept as " + (dir_ / "halka" / "records.unreadable").string()),
            std::string::npos)
      << warnings_[0];
  // Once only: the next write replaces the file the store wrote.
  store.write("newer\n");
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(readFile(dir_ / "halka" / "records.unreadable"), huge);
  // Exactly as large as the store reads is read whole.
  writeFile(file(), std::string(TextStore::kMaxBytes, 'y'));
  EXPECT_TRUE(FileTextStore(file(), "records").readWhole());
}

// What the game could not read is kept aside under a name of its own, never over an earlier one;
// when every name is taken the file is left alone and the run keeps its writes in memory.
TEST_F(TextStoreTest, ADocumentKeptAsideNeverReplacesAnotherAndOneThatCannotGoIsLeftAlone) {
  fs::create_directories(file().parent_path());
  const fs::path aside = dir_ / "halka" / "records.unreadable";
  for (const std::string first : {"first\n", "second\n"}) {
    writeFile(file(), first);
    FileTextStore store(file(), "records");
    EXPECT_TRUE(store.readWhole());
    store.keepAside();
    store.write("rewritten\n");
  }
  EXPECT_EQ(readFile(aside), "first\n");
  EXPECT_EQ(readFile(fs::path(aside.string() + ".2")), "second\n");
  EXPECT_EQ(readFile(file()), "rewritten\n");
  for (int n = 3; n <= 9; ++n) writeFile(fs::path(aside.string() + "." + std::to_string(n)), "x");
  writeFile(file(), "third\n");
  FileTextStore store(file(), "records");
  listen(store);
  store.keepAside();
  store.write("lost?\n");
  store.write("still in memory\n");
  EXPECT_EQ(readFile(file()), "third\n");
  EXPECT_EQ(store.text(), "still in memory\n");
  EXPECT_TRUE(store.holdingWrites());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("left as it is"), std::string::npos) << warnings_[0];
  // Nothing to keep aside: a missing file.
  FileTextStore fresh(dir_ / "fresh" / "records", "records");
  fresh.keepAside();
  fresh.write("one\n");
  EXPECT_EQ(filesIn(dir_ / "fresh"), std::vector<std::string>{"records"});
}

TEST_F(TextStoreTest, AHeldStoreLeavesItsPlaceAsItIs) {
  fs::create_directories(file().parent_path());
  writeFile(file(), "of a newer version\n");
  FileTextStore store(file(), "records");
  store.holdWrites();
  store.write("this run's\n");
  store.sync();
  EXPECT_EQ(store.text(), "this run's\n");
  EXPECT_EQ(readFile(file()), "of a newer version\n");
  EXPECT_FALSE(store.lastWriteFailed());
  EXPECT_EQ(filesIn(file().parent_path()), std::vector<std::string>{"records"});
}

TEST_F(TextStoreTest, WhatIsNoReadableFileReadsAsNoDocument) {
  fs::create_directories(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  for (const fs::path& path :
       {dir_ / "missing", dir_ / "folder", dir_ / "fifo", dir_ / "no" / "such" / "place"}) {
    EXPECT_EQ(FileTextStore(path, "board").text(), "") << path;
  }
}

TEST_F(TextStoreTest, OpeningRemovesTheStrayTemporariesOfWritersThatAreGone) {
  fs::create_directories(file().parent_path());
  const std::string dead = std::to_string(halka::testing::deadPid());
  writeFile(file(), "kept\n");
  writeFile(file().parent_path() / ("records.tmp." + dead + ".0123456789abcdef"), "stray\n");
  writeFile(file().parent_path() / ("board.tmp." + dead + ".0123456789abcdef"), "another's\n");
  EXPECT_EQ(FileTextStore(file(), "records").text(), "kept\n");
  std::vector<std::string> left = filesIn(file().parent_path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"board.tmp." + dead + ".0123456789abcdef", "records"}));
}

TEST_F(TextStoreTest, AFailingPlaceKeepsTheTextInMemoryAndSaysSoOncePerRunOfFailures) {
  writeFile(dir_ / "halka", "a file where the folder should be\n");
  FileTextStore store(file(), "records");
  listen(store);
  store.write("one");
  store.write("two");
  store.write("three");
  EXPECT_EQ(store.text(), "three");
  EXPECT_TRUE(store.lastWriteFailed());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0].rfind("records not saved to " + file().string() + ": ", 0), 0u)
      << warnings_[0];
  // The place comes good: the next write keeps everything, and a new failure is told again.
  fs::remove(dir_ / "halka");
  store.write("four");
  EXPECT_FALSE(store.lastWriteFailed());
  EXPECT_EQ(readFile(file()), "four");
  fs::remove_all(dir_ / "halka");
  writeFile(dir_ / "halka", "blocked again\n");
  store.write("five");
  store.write("six");
  EXPECT_EQ(warnings_.size(), 2u);
}

// A write is whole on disk when it returns (a killed process loses nothing); the flush to disk
// waits for sync(), which a failing place reports like a failed write.
TEST_F(TextStoreTest, AWriteIsInPlaceAtOnceAndFlushedWhenSynced) {
  FileTextStore store(file(), "board");
  listen(store);
  EXPECT_FALSE(store.unsynced());
  store.write("one\n");
  EXPECT_EQ(readFile(file()), "one\n");
  EXPECT_TRUE(store.unsynced());
  store.write("two\n");
  EXPECT_EQ(readFile(file()), "two\n");
  store.sync();
  EXPECT_FALSE(store.unsynced());
  EXPECT_EQ(filesIn(file().parent_path()), std::vector<std::string>{"records"});
  // The file gone from under the store: its flush fails and says so.
  store.write("three\n");
  fs::remove(file());
  store.sync();
  EXPECT_TRUE(store.lastWriteFailed());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("not yet safe on disk"), std::string::npos) << warnings_[0];
  EXPECT_FALSE(store.unsynced());
}

TEST_F(TextStoreTest, WithoutAPlaceEveryWriteFailsAndMemoryStoresNever) {
  FileTextStore nowhere(fs::path(), "board");
  listen(nowhere);
  nowhere.write("x");
  EXPECT_TRUE(nowhere.lastWriteFailed());
  EXPECT_EQ(nowhere.text(), "x");
  EXPECT_EQ(warnings_.size(), 1u);

  MemoryTextStore memory("start");
  EXPECT_EQ(memory.text(), "start");
  memory.write("");
  EXPECT_EQ(memory.text(), "");
  EXPECT_FALSE(memory.lastWriteFailed());
}

}  // namespace
}  // namespace halka::platform
