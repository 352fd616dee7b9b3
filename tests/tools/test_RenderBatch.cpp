// `render` with several inputs: a picture per input in the output folder, named after it, the
// same bytes as the input rendered alone; a failed input reported with its file while the
// others are written; the messages in the order of the inputs whatever the number of jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RenderBatch : public RunCli {
 protected:
  void SetUp() override {
    RunCli::SetUp();
    north_ = Write("north.csv", "Month,North\nJan,5\nFeb,7\nMar,4\n");
    shares_ = Write("shares.csv", "Kind,Share\nA,5\nB,3\nC,2\n");
    shortRow_ = Write("short.csv", "Month,A,B\nJan,1,2\nFeb,3\n");
  }
  std::string north_, shares_, shortRow_;
};

TEST_F(RenderBatch, EveryInputGetsItsOwnPictureTheOneItGetsAlone) {
  ASSERT_EQ(Run({"render", csv_, north_, shares_, "-o", Path("out/"), "--jobs", "3", "--title", "T"}), 0)
      << err_.str();
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(FilesIn(Path("out")), (std::vector<std::string>{"north.png", "sales.png", "shares.png"}));
  for (const std::string& input : {csv_, north_, shares_}) {
    const std::string name = fs::path(input).stem().string();
    ASSERT_EQ(Run({"render", input, "-o", Path(name + "-alone.png"), "--title", "T"}), 0) << err_.str();
    EXPECT_EQ(Bytes(Path("out/" + name + ".png")), Bytes(Path(name + "-alone.png"))) << name;
  }
}

// A list file's inputs come after the ones named alone; its relative names are relative to
// its own folder, not the working one; comments, blank lines, blanks and CRLF are no names.
TEST_F(RenderBatch, AListFileNamesInputsRelativeToItsFolder) {
  fs::create_directories(Path("lists"));
  const std::string list =
      Write("lists/all.txt", "# the regions\r\n\r\n  ../north.csv  \r\n\t# and the total\n" + csv_ + "\n");
  ASSERT_EQ(Run({"render", shares_, "--list", list, "-o", Path("listed/")}), 0) << err_.str();
  ASSERT_EQ(Run({"render", shares_, north_, csv_, "-o", Path("named/")}), 0) << err_.str();
  EXPECT_EQ(FilesIn(Path("listed")), (std::vector<std::string>{"north.png", "sales.png", "shares.png"}));
  for (const std::string& name : FilesIn(Path("named")))
    EXPECT_EQ(Bytes(Path("listed/" + name)), Bytes(Path("named/" + name))) << name;
  // A list of one input draws into a picture file, as one input named alone does.
  const std::string one = Write("one.txt", "north.csv\n");
  ASSERT_EQ(Run({"render", "--list", one, "-o", Path("one.png")}), 0) << err_.str();
  EXPECT_EQ(Bytes(Path("one.png")), Bytes(Path("named/north.png")));
  // A list that is not there is bad input, named.
  EXPECT_EQ(Run({"render", "--list", Path("missing.txt"), "-o", Path("out/")}), 1);
  EXPECT_NE(err_.str().find(Path("missing.txt") + ": cannot open"), std::string::npos) << err_.str();
}

TEST_F(RenderBatch, AFailedInputIsNamedAndTheOthersAreStillWritten) {
  EXPECT_EQ(Run({"render", csv_, shortRow_, north_, "-o", Path("out")}), 1);
  EXPECT_EQ(err_.str(), "vrxchart: " + shortRow_ + ":3: expected 2 values, found 1\n" +
                            "vrxchart: 1 of 3 inputs failed; the others were drawn\n");
  // No picture of the failed input, and no temporary file left.
  EXPECT_EQ(FilesIn(Path("out")), (std::vector<std::string>{"north.png", "sales.png"}));
}

TEST_F(RenderBatch, MessagesComeInTheOrderOfTheInputsWhateverTheJobs) {
  const std::string negative = Write("negative.csv", "Kind,Share\nA,5\nB,-3\n");
  const std::string missing = Path("missing.csv");
  std::vector<std::string> args = {"render"};
  args.insert(args.end(), {negative, shortRow_, csv_, missing, north_});
  args.insert(args.end(), {"--type", "pie", "-o", Path("out/")});
  args.push_back("--jobs");
  args.push_back("1");
  ASSERT_EQ(Run(args), 1);
  const std::string one = err_.str();
  EXPECT_NE(one.find("negative.csv: negative values are left out"), std::string::npos) << one;
  EXPECT_LT(one.find("negative.csv"), one.find("short.csv")) << one;
  EXPECT_LT(one.find("short.csv"), one.find("missing.csv")) << one;
  EXPECT_NE(one.find("2 of 5 inputs failed"), std::string::npos) << one;
  args.back() = "5";
  ASSERT_EQ(Run(args), 1);
  EXPECT_EQ(err_.str(), one);
}

TEST_F(RenderBatch, OneInputIntoAFolderIsNamedAfterIt) {
  fs::create_directories(Path("pictures"));
  ASSERT_EQ(Run({"render", csv_, "-o", Path("pictures")}), 0) << err_.str();
  EXPECT_EQ(FilesIn(Path("pictures")), std::vector<std::string>{"sales.png"});
}

TEST_F(RenderBatch, FormatNamesThePicturesOfTheFolder) {
  ASSERT_EQ(Run({"render", csv_, north_, "-o", Path("bmp/"), "--format", "bmp"}), 0) << err_.str();
  EXPECT_EQ(FilesIn(Path("bmp")), (std::vector<std::string>{"north.bmp", "sales.bmp"}));
  EXPECT_EQ(Bytes(Path("bmp/sales.bmp")).substr(0, 2), "BM");
  ASSERT_EQ(Run({"render", csv_, north_, "-o", Path("jpeg/"), "--format", "JPEG"}), 0) << err_.str();
  EXPECT_EQ(FilesIn(Path("jpeg")), (std::vector<std::string>{"north.jpg", "sales.jpg"}));
  EXPECT_EQ(Bytes(Path("jpeg/sales.jpg")).substr(0, 3), "\xFF\xD8\xFF");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;  // after "render", with {csv}, {north} and {dir} replaced
  const char* message;
};

class RenderBatchUsage : public RenderBatch, public ::testing::WithParamInterface<UsageCase> {};

// Wrong arguments are found before any input is read: status 2 and nothing written.
TEST_P(RenderBatchUsage, IsRefusedBeforeDrawing) {
  const UsageCase& c = GetParam();
  fs::create_directories(Path("other"));
  const std::string sameName = Write("other/sales.csv", "Month,A\nJan,1\n");
  std::vector<std::string> args = {"render"};
  for (std::string a : c.args) {
    if (a == "{csv}") a = csv_;
    if (a == "{north}") a = north_;
    if (a == "{same}") a = sameName;
    if (a == "{comments}") a = Write("comments.txt", "# nothing yet\n\n   \n");
    if (a.starts_with("{dir}")) a = Path("out") + a.substr(5);
    args.push_back(a);
  }
  EXPECT_EQ(Run(args), 2) << c.name;
  EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.name << ": " << err_.str();
  EXPECT_FALSE(fs::exists(Path("out"))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderBatchUsage,
    ::testing::Values(
        UsageCase{"SeveralInputsIntoAPicture", {"{csv}", "{north}", "-o", "{dir}.png"}, "names a picture, but 2 inputs"},
        UsageCase{"TwoInputsOfOneName", {"{csv}", "{same}", "-o", "{dir}/"}, "would both be drawn into"},
        UsageCase{"NoJobs", {"{csv}", "{north}", "-o", "{dir}/", "--jobs", "0"}, "--jobs: 0 is out of range"},
        UsageCase{"TooManyJobs", {"{csv}", "{north}", "-o", "{dir}/", "--jobs", "257"}, "1 to 256"},
        UsageCase{"UnknownFormat", {"{csv}", "{north}", "-o", "{dir}/", "--format", "gif"},
                  "--format: 'gif' is not one of png, bmp, jpg, jpeg"},
        UsageCase{"FormatAgainstTheExtension", {"{csv}", "-o", "{dir}.bmp", "--format", "png"},
                  "--format png disagrees with the picture -o names"},
        UsageCase{"NoInput", {"-o", "{dir}/"}, "render: no INPUT"},
        UsageCase{"AListOfNoInput", {"--list", "{comments}", "-o", "{dir}/"}, "names no input"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx::cli
