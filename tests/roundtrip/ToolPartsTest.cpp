// The pieces of seaherald-decode in-process: option parsing, block sources, resampling and the
// line printer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tests/roundtrip/ToolRun.h"
#include "tests/support/AudioFileWriter.h"
#include "tools/DecodeOptions.h"
#include "tools/LinePrinter.h"
#include "tools/MessageCommand.h"
#include "tools/RawPcmSource.h"
#include "tools/SoundFileSource.h"
#include "tools/StreamResampler.h"

namespace seaherald::decodetool {
namespace {

std::variant<DecodeOptions, UsageError> Parse(std::vector<std::string_view> args) {
  return ParseDecodeOptions(args);
}

TEST(DecodeOptionsTest, NothingGivenLeavesEverySettingOpen) {
  const auto parsed = Parse({"in.wav"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(parsed));
  const auto& options = std::get<DecodeOptions>(parsed);
  EXPECT_FALSE(options.centerHz || options.english || options.inverted || options.automatic ||
               options.errNum || options.errSave || options.timeOut || options.settingsFile ||
               options.logFolder);
  EXPECT_EQ(options.input, "in.wav");
}

TEST(DecodeOptionsTest, EveryOptionInBothSpellings) {
  const auto parsed =
      Parse({"--center", "1700.5e-1", "--lang=en", "--invert", "--manual", "--log", "logs",
             "--errnum=3", "--no-errsave", "--timeout", "5", "--settings=my.ini", "-"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(parsed));
  const auto& options = std::get<DecodeOptions>(parsed);
  EXPECT_DOUBLE_EQ(options.centerHz.value(), 170.05);
  EXPECT_EQ(options.english, true);
  EXPECT_EQ(options.inverted, true);
  EXPECT_EQ(options.automatic, false);
  EXPECT_EQ(options.logFolder, "logs");
  EXPECT_EQ(options.errNum, 3);
  EXPECT_EQ(options.errSave, false);
  EXPECT_EQ(options.timeOut, 5);
  EXPECT_EQ(options.settingsFile, "my.ini");
  EXPECT_EQ(options.input, "-");
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"--center=1499.9", "x"})).centerHz, 1499.9);
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"--lang", "ja", "x"})).english, false);
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"--errnum", "2147483647", "x"})).errNum, 2147483647);
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"--timeout=1", "x"})).timeOut, 1);
}

TEST(DecodeOptionsTest, DoubleDashLetsAFileStartWithADash) {
  const auto parsed = Parse({"--manual", "--", "-odd name.wav"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(parsed));
  EXPECT_EQ(std::get<DecodeOptions>(parsed).input, "-odd name.wav");
}

TEST(DecodeOptionsTest, HelpAndVersionNeedNoInput) {
  const auto parsed = Parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(parsed));
  EXPECT_TRUE(std::get<DecodeOptions>(parsed).showHelp);
  const auto version = Parse({"--version"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(version));
  EXPECT_TRUE(std::get<DecodeOptions>(version).showVersion);
  EXPECT_TRUE(std::holds_alternative<UsageError>(Parse({"--version=1"})));
}

// --capture needs no input; a name after it is the device, and output options take their values.
TEST(DecodeOptionsTest, CaptureAndOutputOptions) {
  const auto alone = Parse({"--capture"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(alone));
  EXPECT_TRUE(std::get<DecodeOptions>(alone).capture);
  EXPECT_EQ(std::get<DecodeOptions>(alone).input, "");
  const auto parsed = Parse({"--capture", "--format=nmea", "--frequency", "4209.5", "--udp",
                             "[::1]:10110", "--mqtt", "mqtt://me:secret@broker.local:1884",
                             "--mqtt-topic", "ship/navtex", "USB Audio"});
  ASSERT_TRUE(std::holds_alternative<DecodeOptions>(parsed));
  const auto& options = std::get<DecodeOptions>(parsed);
  EXPECT_EQ(options.input, "USB Audio");
  EXPECT_EQ(options.format, OutputFormat::kNmea);
  EXPECT_EQ(options.frequency, NavtexFrequency::k4209);
  EXPECT_EQ(options.udp->host, "::1");
  ASSERT_TRUE(options.mqtt);
  EXPECT_EQ(options.mqtt->host, "broker.local");
  EXPECT_EQ(options.mqtt->port, 1884);
  EXPECT_EQ(options.mqtt->user, "me");
  EXPECT_EQ(options.mqtt->password, "secret");
  EXPECT_EQ(options.mqtt->topic, "ship/navtex");
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"--mqtt", "mqtt://b", "x"})).mqtt->topic,
            "seaherald/" + std::string(host));
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"x"})).format, OutputFormat::kLines);
  const auto printer = std::get<DecodeOptions>(
      Parse({"--printer-tcp", "2000", "--printer-pty", "/tmp/navtex0", "--frequency=424", "x"}));
  EXPECT_EQ(printer.printerTcp->host, "") << "every address";
  EXPECT_EQ(printer.printerTcp->port, "2000");
  EXPECT_EQ(*printer.printerPty, "/tmp/navtex0");
  EXPECT_EQ(printer.frequency, NavtexFrequency::k424);
  EXPECT_EQ(std::get<DecodeOptions>(Parse({"--printer-tcp=[::1]:2000", "x"})).printerTcp->host,
            "::1");
}

TEST(DecodeOptionsTest, ErrorsNameTheProblem) {
  const auto message = [](std::vector<std::string_view> args) {
    const auto parsed = Parse(args);
    return std::holds_alternative<UsageError>(parsed) ? std::get<UsageError>(parsed).message
                                                      : std::string("(accepted)");
  };
  EXPECT_NE(message({"--center", "1500", "x"}).find("below 1500"), std::string::npos);
  EXPECT_NE(message({"--center", "0", "x"}).find("above 0"), std::string::npos);
  EXPECT_NE(message({"--center", "inf", "x"}).find("number"), std::string::npos);
  EXPECT_NE(message({"--center", "800Hz", "x"}).find("number"), std::string::npos);
  EXPECT_NE(message({"--center"}).find("needs a value"), std::string::npos);
  EXPECT_NE(message({"--lang", "EN", "x"}).find("en or ja"), std::string::npos);
  EXPECT_NE(message({"--invert=no", "x"}).find("takes no value"), std::string::npos);
  EXPECT_NE(message({"-v", "x"}).find("unknown option '-v'"), std::string::npos);
  EXPECT_NE(message({"x", "y"}).find("only one input"), std::string::npos);
  EXPECT_NE(message({"--manual"}).find("no input"), std::string::npos);
  for (const std::string_view count : {"0", "-1", "+3", "1.5", "ten", "", "2147483648", "3 "}) {
    EXPECT_NE(message({"--errnum", count, "x"}).find("--errnum must be a whole number from 1"),
              std::string::npos)
        << count;
    EXPECT_NE(message({"--timeout", count, "x"}).find("--timeout must be a whole number from 1"),
              std::string::npos)
        << count;
  }
  EXPECT_NE(message({"--timeout"}).find("needs a value (S)"), std::string::npos);
  EXPECT_NE(message({"--log=", "x"}).find("--log needs a folder"), std::string::npos);
  EXPECT_NE(message({"--settings", "", "x"}).find("--settings needs a file"), std::string::npos);
  EXPECT_NE(message({"--no-errsave=1", "x"}).find("takes no value"), std::string::npos);
  // A station list without an area would never be read; a settings file may still choose one.
  EXPECT_NE(message({"--station-list", "s.txt", "x"}).find("--station-list needs --navarea"),
            std::string::npos);
  EXPECT_NE(message({"--station-list=s.txt", "--navarea=0", "--settings=s.ini", "x"})
                .find("--station-list needs --navarea"),
            std::string::npos);
  EXPECT_EQ(message({"--station-list", "s.txt", "--settings", "s.ini", "x"}), "(accepted)");
  for (const std::string_view port : {"0", "port", "host:", ":2000", "70000"})
    EXPECT_NE(message({"--printer-tcp", port, "x"}).find("--printer-tcp needs"), std::string::npos)
        << port;
  EXPECT_NE(message({"--mqtt", "mqtt://b", "--mqtt-topic", "\x91\x44", "x"}).find("UTF-8"),
            std::string::npos);
  // Blanks are no command (no quote was left open), and an empty word is no program to run.
  EXPECT_NE(message({"--on-message", " \t", "x"}).find("needs a command"), std::string::npos);
  EXPECT_NE(message({"--on-message", "'' -x", "x"}).find("first word is empty"), std::string::npos);
  EXPECT_NE(message({"--on-message", "echo 'a", "x"}).find("not closed"), std::string::npos);
}

// A descriptor left open across exec, as a network library leaves its sockets, stays with the
// tool: the command does not get it.
TEST(MessageCommandTest, CommandGetsNoDescriptorOfTheTool) {
  const int stray = fcntl(STDERR_FILENO, F_DUPFD, 100);
  ASSERT_GE(stray, 100);
  std::vector<std::string> reports;
  {
    MessageCommand command(
        {"sh -c '[ ! -e /proc/self/fd/" + std::to_string(stray) + " ]'", false, 10},
        [&reports](const std::string& report) { reports.push_back(report); });
    command.MessageCompleted({"GA01", 0, "TEXT\r\n", 0, {}, FilingOutcome::kNotFiling});
  }
  close(stray);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// Magnitude of a frequency component, by correlation.
double Magnitude(const std::vector<float>& samples, double hz, double rate) {
  std::complex<double> sum;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    sum += static_cast<double>(samples[n]) *
           std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate);
  }
  return 2.0 * std::abs(sum) / static_cast<double>(samples.size());
}

TEST(StreamResamplerTest, KeepsLengthAndFrequencyWhenFedInPieces) {
  const double inRate = 48000;
  std::vector<float> input(48000);
  for (std::size_t n = 0; n < input.size(); ++n) {
    input[n] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 715.0 * n / inRate));
  }
  StreamResampler resampler(inRate, 44100);
  std::vector<float> output;
  for (std::size_t start = 0; start < input.size(); start += 1000) {
    const bool last = start + 1000 >= input.size();
    resampler.Process(std::span(input).subspan(start, 1000), last, output);
  }
  EXPECT_NEAR(static_cast<double>(output.size()), 44100.0, 2.0);
  const std::vector<float> middle(output.begin() + 1000, output.end() - 1000);
  EXPECT_NEAR(Magnitude(middle, 715.0, 44100), 0.5, 0.01);
  EXPECT_FALSE(StreamResampler::Supports(100, 44100));
  EXPECT_TRUE(StreamResampler::Supports(8000, 44100));
}

TEST(SoundFileSourceTest, BlocksCarryLeftAndRightUnscaled) {
  const roundtrip::ScratchDirectory dir;
  std::vector<std::int16_t> stereo;
  for (int i = 0; i < 5000; ++i) {
    stereo.push_back(static_cast<std::int16_t>(i % 2 == 0 ? -32768 : 32767));
    stereo.push_back(static_cast<std::int16_t>(i - 2500));
  }
  const auto path = dir / "s.wav";
  testsignal::WriteAudioFile(path, stereo, 2, 44100, testsignal::AudioFileType::Wav);
  SoundFileSource source(path);
  EXPECT_NEAR(source.DurationSeconds().value(), 5000.0 / 44100, 1e-9);
  std::array<std::int16_t, StereoBlockSamples> block{};
  ASSERT_EQ(source.NextBlock(block), 4410u);
  EXPECT_EQ(block[0], -32768);
  EXPECT_EQ(block[2], 32767);
  EXPECT_EQ(block[1], -2500);
  EXPECT_EQ(block[2 * 4409 + 1], 4409 - 2500);
  ASSERT_EQ(source.NextBlock(block), 590u);
  EXPECT_EQ(block[2 * 589 + 1], 5000 - 1 - 2500);
  EXPECT_EQ(block[2 * 590], 0);  // silence after the end
  EXPECT_EQ(source.NextBlock(block), 0u);
  EXPECT_FALSE(source.Defect().has_value());
}

TEST(SoundFileSourceTest, ResampledFileKeepsItsDuration) {
  const roundtrip::ScratchDirectory dir;
  std::vector<std::int16_t> mono(32000 * 3, 1000);
  const auto path = dir / "m.flac";
  testsignal::WriteAudioFile(path, mono, 1, 32000, testsignal::AudioFileType::Flac);
  SoundFileSource source(path);
  std::array<std::int16_t, StereoBlockSamples> block{};
  std::size_t frames = 0;
  while (const std::size_t got = source.NextBlock(block)) {
    frames += got;
    if (frames > 44100 && frames < 2 * 44100) {
      EXPECT_NEAR(block[0], 1000, 2);
      EXPECT_EQ(block[0], block[1]);
    }
  }
  EXPECT_NEAR(static_cast<double>(frames), 3 * 44100.0, 2.0);
  EXPECT_FALSE(source.Defect().has_value());
}

TEST(SoundFileSourceTest, FloatFilesAreScaledAndClipped) {
  const roundtrip::ScratchDirectory dir;
  const auto path = dir / "f.wav";
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  const std::vector<float> values{0.5f, -0.25f, 1.5f, -3.0f, std::nanf(""), 1.0f / 32768};
  sf_writef_float(file, values.data(), static_cast<sf_count_t>(values.size()));
  sf_close(file);
  SoundFileSource source(path);
  std::array<std::int16_t, StereoBlockSamples> block{};
  ASSERT_EQ(source.NextBlock(block), values.size());
  const std::vector<std::int16_t> left{block[0], block[2], block[4], block[6], block[8], block[10]};
  EXPECT_EQ(left, (std::vector<std::int16_t>{16384, -8192, 32767, -32768, 0, 1}));
}

TEST(SoundFileSourceTest, MissingFileThrowsInputError) {
  EXPECT_THROW(SoundFileSource("/nonexistent/dir/file.wav"), InputError);
}

TEST(RawPcmSourceTest, LittleEndianMonoIntoBothChannels) {
  const unsigned char bytes[] = {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xFE, 0xFF, 0x42};
  std::FILE* stream = fmemopen(const_cast<unsigned char*>(bytes), sizeof bytes, "rb");
  ASSERT_NE(stream, nullptr);
  RawPcmSource source(stream);
  std::array<std::int16_t, StereoBlockSamples> block{};
  ASSERT_EQ(source.NextBlock(block), 4u);
  EXPECT_EQ((std::vector<std::int16_t>(block.begin(), block.begin() + 8)),
            (std::vector<std::int16_t>{1, 1, 32767, 32767, -32768, -32768, -2, -2}));
  EXPECT_EQ(block[8], 0);
  EXPECT_EQ(source.NextBlock(block), 0u);
  ASSERT_TRUE(source.Defect().has_value());
  EXPECT_NE(source.Defect()->find("odd number of bytes"), std::string::npos);
  std::fclose(stream);
}

TEST(LinePrinterTest, ShiftJisBecomesUtf8AndCutLinesGetDots) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  ASSERT_NE(out, nullptr);
  {
    LinePrinter printer(out);
    int before = 0;
    printer.SetBeforeLine([&before] { ++before; });
    printer.AddReceivedLine("\x82\x6D\x82\x6D", false);  // full-width N N
    printer.AddReceivedLine("ZCZC GA", true);
    EXPECT_EQ(before, 2);
  }
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, size), "ＮＮ\nZCZC GA...\n");
  std::free(buffer);
}

TEST(LinePrinterTest, PairsThatAreNoCharacterBecomeReplacementMarks) {
  LinePrinter printer(stdout);
  // 0x85 0x40 lies in an unassigned row; the neighbours must survive, and so must the "@" that
  // is a character by itself.
  EXPECT_EQ(printer.ToUtf8("\x82\x6D\x85\x40\x82\x6D"), "Ｎ\xEF\xBF\xBD@Ｎ");
  EXPECT_EQ(printer.ToUtf8("A\x82"), "A\xEF\xBF\xBD");
}

// A byte that is a character by itself is never swallowed by a pair that fails; what each byte
// gives follows the WHATWG Shift_JIS decoder.
TEST(LinePrinterTest, DecodesAsTheWhatwgShiftJisDecoder) {
  LinePrinter printer(stdout);
  const std::string fffd = "\xEF\xBF\xBD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x81\x21", fffd + "!"},     // ASCII after a lead byte: kept
      {"\x81\x7F", fffd + "\x7F"},  // 0x7F is no trail byte, and ASCII
      {"\x85\x40"
       "A",
       fffd + "@A"},  // unassigned pair: the ASCII trail stays
      {"\x81\xFD"
       "A",
       fffd + "A"},        // non-ASCII byte out of the trail range: taken
      {"\x85\xA1", fffd},  // a katakana byte as trail: taken with the lead
      {"\x80"
       "A",
       "\xC2\x80"
       "A"},  // 0x80 is U+0080
      {"\xA0\xFD\xFE\xFF", fffd + fffd + fffd + fffd},
      {"\xB1\x81\x21", "ｱ" + fffd + "!"},
      {"\xF0\x40\xF9\xFC"
       "!",
       "\xEE\x80\x80\xEE\x9D\x97!"},  // user-defined area
      {"\x87\x40\x81\x21", "①" + fffd + "!"},
  };
  for (const auto& [bytes, expected] : cases)
    EXPECT_EQ(printer.ToUtf8(bytes), expected) << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace seaherald::decodetool
