// vorl::mexStream and the gateway conventions, against the fake host.
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "fake_mex.h"
#include "mexStream.h"
#include "test_util.h"

namespace fake = vorl_fake_mex;

namespace {

// Drives vorl::mexStream, mex_printf, mex_error and run_gateway against a fake host that records
// prints, evaluated commands and errors. Text goes from std::cout through the installed stream to
// the host's print call, and the tests compare those records with what was written. Two pieces of
// state outlive a test, the fake's records and std::cout's buffer, so SetUp clears the first and
// saves the second, and TearDown puts the buffer back. Tests that loop over cases clear the
// records again for each one, or the counts would add up.
class MexStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::clear();
    fake::set_echo_to_cout(false);
    original = std::cout.rdbuf();
  }
  void TearDown() override {
    fake::set_echo_to_cout(false);
    std::cout.rdbuf(original);
  }
  // Counts the evaluated commands and fails the test if one is anything other than a drawnow, so a
  // stray command cannot hide in the total.
  int drawnows() const {
    int n = 0;
    for (const auto& c : fake::evaluated()) {
      EXPECT_EQ(c, "drawnow;");
      ++n;
    }
    return n;
  }
  std::streambuf* original = nullptr;
};

struct WriteCase {
  const char* what;
  std::function<void()> write;
  std::string shown;
  int prints;  // one mexPrintf and one drawnow per write reaching the stream
};

TEST_F(MexStreamTest, EachWriteCostsOnePrintAndOneDrawnow) {
  const std::vector<WriteCase> cases = {
      {"string", [] { std::cout << "abc"; }, "abc", 1},
      {"string then endl", [] { std::cout << "abc" << std::endl; }, "abc\n", 2},
      {"single char", [] { std::cout << 'x'; }, "x", 1},
      {"number", [] { std::cout << 427; }, "427", 1},
      {"embedded NUL stops the text", [] { std::cout.write("ab\0cd", 5); }, "ab", 1},
      {"NUL character prints nothing", [] { std::cout.put('\0'); }, "", 1},
      {"flush alone", [] { std::cout << std::flush; }, "", 0},
      {"empty string still reaches xsputn", [] { std::cout << ""; }, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake::clear();
    {
      // The inner block matters: nothing here calls restore(), so the buffer check after the block
      // relies on the stream's destructor having run.
      vorl::mexStream stream;
      stream.install();
      c.write();
      EXPECT_TRUE(std::cout.good());
    }
    EXPECT_EQ(fake::printed(), c.shown);
    EXPECT_EQ(fake::print_calls(), c.prints);
    EXPECT_EQ(drawnows(), c.prints);
    EXPECT_EQ(std::cout.rdbuf(), original);
  }
}

TEST_F(MexStreamTest, ReportsWholeLengthAndSuccessForEveryWrite) {
  vorl::mexStream stream;
  // Only "ab" is printed, yet the answer must be the full 5: std::ostream treats a shorter count
  // from the buffer as a failed write and sets badbit.
  EXPECT_EQ(stream.sputn("ab\0cd", 5), 5);
  EXPECT_EQ(stream.sputc('q'), 1);  // overflow answers 1 for every character
  EXPECT_EQ(fake::printed(), "abq");
  // overflow answers 1 also for end-of-file, and prints nothing for it.
  struct Probe : vorl::mexStream {
    int call_overflow(int c) { return overflow(c); }
  } probe;
  EXPECT_EQ(probe.call_overflow(std::char_traits<char>::eof()), 1);
  EXPECT_EQ(probe.call_overflow('z'), 1);
  EXPECT_EQ(fake::printed(), "abqz");
  // The three prints are the sputn, 'q' and 'z'; the end-of-file call adds none.
  EXPECT_EQ(fake::print_calls(), 3);
}

TEST_F(MexStreamTest, InstallRestoreAndDestructorPutPreviousBufferBack) {
  {
    vorl::mexStream stream;
    stream.install();
    EXPECT_EQ(std::cout.rdbuf(), &stream);
    stream.install();  // a second install keeps the first previous buffer
    stream.restore();
    EXPECT_EQ(std::cout.rdbuf(), original);
    stream.restore();
    EXPECT_EQ(std::cout.rdbuf(), original);
    // Left installed on purpose, so that the destructor alone has to put the buffer back.
    stream.install();
  }
  EXPECT_EQ(std::cout.rdbuf(), original);
}

// A host whose mexPrintf writes into std::cout (Octave) must see each text
// once: a literal stream would recurse, and direct prints would come twice.
TEST_F(MexStreamTest, EchoingHostPrintsEachTextOnce) {
  fake::set_echo_to_cout(true);
  const auto out = vorl_test::capture([] {
    vorl::mexStream stream;
    stream.install();
    std::cout << "abc" << std::endl;
    vorl::mex_printf("Elapsed time is %g seconds\n", 0.5);
    std::cout << "x=" << 7 << '\n';
  });
  const std::string expected = "abc\nElapsed time is 0.5 seconds\nx=7\n";
  EXPECT_EQ(fake::printed(), expected);
  EXPECT_EQ(out.out, expected);
  // Two prints for "abc" and endl, one for the direct print, three for "x=", 7 and the newline.
  // Text echoed back into the stream would raise this count.
  EXPECT_EQ(fake::print_calls(), 2 + 1 + 3);
  EXPECT_TRUE(fake::errors().empty());
}

TEST_F(MexStreamTest, EchoReachesStdoutWhenStreamWasNotInstalledByUs) {
  fake::set_echo_to_cout(true);
  const auto out = vorl_test::capture([&] {
    vorl::mexStream stream;
    std::cout.rdbuf(&stream);
    std::cout << "plain\n";
    // The stream was put in place by hand rather than by install(), so the test takes it out
    // itself before the stream goes out of scope.
    std::cout.rdbuf(original);
  });
  EXPECT_EQ(fake::printed(), "plain\n");
  EXPECT_EQ(out.out, "plain\n");
}

struct FailureCase {
  const char* what;
  std::function<void()> body;
  std::string message;
};

TEST_F(MexStreamTest, GatewayFailuresRestoreCoutThenReportOnce) {
  const std::vector<FailureCase> cases = {
      {"mexError", [] { throw vorl::mexError("Mesh facet size must equal dimension"); },
       "Mesh facet size must equal dimension"},
      {"mex_error deep down",
       [] {
         std::cout << "before ";
         vorl::mex_error("deep");
       },
       "deep"},
      {"bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory."},
      {"other std::exception", [] { throw std::length_error("too long"); }, "too long"},
      {"not a std::exception", [] { throw 7; }, "Unexpected error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake::clear();
    std::string caught;
    try {
      vorl::run_gateway(c.body);
    } catch (const fake::Error& e) {
      caught = e.what();
    }
    // caught stays empty if the gateway swallows the failure, so this also proves that the host's
    // error came out.
    EXPECT_EQ(caught, c.message);
    // Exactly one record means the failure was not caught and reported a second time on its way
    // out. ASSERT stops here on a mismatch, which protects the errors()[0] below.
    ASSERT_EQ(fake::errors().size(), 1u);
    EXPECT_EQ(fake::errors()[0], c.message);
    EXPECT_EQ(std::cout.rdbuf(), original);

    // The next call writes through a fresh stream and leaves cout alone.
    fake::clear();
    vorl::run_gateway([] { std::cout << "next" << std::endl; });
    EXPECT_EQ(fake::printed(), "next\n");
    EXPECT_TRUE(fake::errors().empty());
    EXPECT_EQ(std::cout.rdbuf(), original);
  }
}

TEST_F(MexStreamTest, CoutIsRestoredWhenTheHostErrorRuns) {
  // mexErrMsgTxt may not return (longjmp), so nothing after it can restore.
  const std::vector<std::function<void()>> failing = {
      [] { vorl::run_gateway([] { throw vorl::mexError("stop"); }); },
      [] {
        vorl::mexStream stream;
        stream.install();
        vorl::mex_error("stop");
      },
  };
  for (const auto& f : failing) {
    fake::clear();
    EXPECT_THROW(f(), fake::Error);
    // Looks at the buffer as it was when the host's error ran. Checking std::cout afterwards would
    // prove less, since the fake host throws and unwinding destroys the stream, which restores the
    // buffer even if mex_error did not.
    EXPECT_EQ(fake::cout_buffer_at_last_error(), original);
  }
}

TEST_F(MexStreamTest, MexErrorOutsideGatewayRestoresInnermostStream) {
  vorl::mexStream stream;
  stream.install();
  std::string caught;
  try {
    vorl::mex_error("Peeling: assertion failed");
  } catch (const fake::Error& e) {
    caught = e.what();
  }
  EXPECT_EQ(caught, "Peeling: assertion failed");
  EXPECT_EQ(fake::cout_buffer_at_last_error(), original);
  // The stream is still in scope here, so mex_error itself must have uninstalled it, not the
  // destructor.
  EXPECT_FALSE(stream.installed());
}

TEST_F(MexStreamTest, NormalGatewayCallPrintsAndRestores) {
  vorl::run_gateway([] {
    std::cout << "line" << std::endl;
    vorl::mex_printf("%s %d\n", "direct", 3);
  });
  EXPECT_EQ(fake::printed(), "line\ndirect 3\n");
  EXPECT_EQ(drawnows(), 2);  // direct prints are not followed by drawnow
  EXPECT_EQ(std::cout.rdbuf(), original);
}

}  // namespace
