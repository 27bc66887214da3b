/*
 * Runs the render tool as a child process against files in a fresh temporary folder and checks
 * that it refuses or survives risky cases: an output that resolves to an input, outputs that are
 * not regular files, paths through symbolic links, writes that fail partway, headers that
 * overstate their data, and a signal arriving mid-write. Before each test the RenderSafety fixture
 * creates the folder and a short stereo input, and it deletes the folder afterwards. namesInFolder
 * snapshots every entry so a test can prove nothing was added, and typeOf reports an entry's kind
 * without following links. expectOneLineFailure holds the shared refusal contract, and startRender
 * launches the tool without waiting so a test can signal it.
 */
#include "testsupport/MusicLikeSignal.h"
#include "tests/tools/RenderCommand.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, passed unchanged to the child in startRender's posix_spawn call.
extern char** environ;

namespace
{
class RenderSafety : public ::testing::Test
{
protected:
    // createTempFile only picks an unused name in the temp directory; SetUp turns that name into a
    // folder, so each test starts with nothing in it but the input.
    juce::File folder = juce::File::createTempFile ("render-safety");
    juce::File input;

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        // 4410 frames at 44100 Hz is 0.1 s of stereo; ALinkToARegularFileIsFollowedAndKept checks
        // the rendered length against this same 4410.
        input = writeWav ("in.wav", 2, 4410);
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Even channels take the signal's left side and odd ones its right, so a stereo file gets
    // both; the filled buffer goes to the overload below.
    juce::File writeWav (const juce::String& name, int channels, int numSamples, double rate = 44100.0)
    {
        MusicLikeSignal signal (rate, numSamples);
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, (c % 2 == 0 ? signal.left : signal.right).data(), numSamples);
        return writeWav (name, buffer, rate);
    }

    juce::File writeWav (const juce::String& name, const juce::AudioBuffer<float>& buffer, double rate = 44100.0)
    {
        const auto file = folder.getChildFile (name);
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), rate, (unsigned)buffer.getNumChannels(), 32, {}, 0));
        EXPECT_NE (writer, nullptr);
        // On success the writer owns the stream, so the unique_ptr lets go of it here to avoid
        // deleting it twice; the writer's destructor on return flushes and closes the file.
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }


    // Every name in the folder, hidden ones included: where a temporary output would hide.
    juce::String namesInFolder() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // The sorted, space-joined result makes a whole-folder comparison one string check, e.g.
        // "in.wav latest.wav take.wav".
        names.sort (false);
        return names.joinIntoString (" ");
    }

    static mode_t typeOf (const juce::File& file)
    {
        struct stat status = {};
        // lstat does not follow a final symbolic link, so a link reports S_IFLNK rather than its
        // target's type; an entry that cannot be examined reports 0.
        return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
    }
};


// Every refusal must exit with 1, start with the tool's prefix, contain the given reason and,
// after trailing whitespace is trimmed, span exactly one line.
void expectOneLineFailure (const RenderRun& run, const char* message)
{
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.startsWith ("vantrel-render: ")) << run.output;
    EXPECT_TRUE (run.output.contains (message)) << run.output;
    EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << run.output;
}

TEST_F (RenderSafety, TheOutputIsNeverAnInputWhateverItIsCalled)
{
    // Snapshots the input's bytes so each case can show that the refused run left them untouched.
    const auto original = input.loadFileAsString();
    const auto hardLink = folder.getChildFile ("hard.wav");
    // A hard link shares the input's inode under another name, so only a check by file identity,
    // not by path text, can tell that it is the input.
    ASSERT_EQ (::link (input.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);
    const auto symbolicLink = folder.getChildFile ("soft.wav");
    ASSERT_TRUE (input.createSymbolicLink (symbolicLink, true));
    ASSERT_TRUE (folder.getChildFile ("x").createDirectory());
    const auto preset = folder.getChildFile ("p.vtrp");
    ASSERT_TRUE (preset.replaceWithText ("<moviraPatch/>"));
    const auto before = namesInFolder();

    const auto in = input.getFullPathName();
    // Each case reaches the input by a different route: the same path, a hard link, a symbolic
    // link (as output, then as input), ".." through the real folder x, and a preset file named as
    // the output of a render, a demo or a plot, where the preset is the only input.
    const juce::StringArray cases[] = {
        { in, in },
        { in, hardLink.getFullPathName() },
        { in, symbolicLink.getFullPathName() },
        { symbolicLink.getFullPathName(), in },
        { in, folder.getFullPathName() + "/x/../in.wav" },
        { in, folder.getFullPathName() + "/./x/../in.wav" },
        { "--preset", preset.getFullPathName(), in, preset.getFullPathName() },
        { "--preset", preset.getFullPathName(), "--demo", preset.getFullPathName() },
        { "--preset", preset.getFullPathName(), "--plot", preset.getFullPathName() },
    };
    for (const auto& arguments : cases)
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        expectOneLineFailure (runRenderCommand (arguments), "it is the same file as the input");
        EXPECT_EQ (input.loadFileAsString(), original);
        EXPECT_EQ (preset.loadFileAsString(), "<moviraPatch/>");
        // An unchanged listing shows that no temporary or partial output was left beside the
        // input.
        EXPECT_EQ (namesInFolder(), before);
    }
    // The link itself must still be a link, not replaced by a regular file.
    EXPECT_EQ (typeOf (symbolicLink), (mode_t)S_IFLNK);
}

TEST_F (RenderSafety, OutputsThatAreNotRegularFilesAreRefusedAndLeftAsTheyWere)
{
    const auto fifo = folder.getChildFile ("pipe.wav");
    // Creates a FIFO whose name ends in .wav, so only its file type can make the tool refuse it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto emptyFolder = folder.getChildFile ("empty.wav");
    ASSERT_TRUE (emptyFolder.createDirectory());
    const auto socketFile = folder.getChildFile ("socket.wav");
    const int socketFd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE (socketFd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto socketPath = socketFile.getFullPathName().toStdString();
    // sun_path has a fixed size; the path must be strictly shorter so the zeroed address keeps a
    // terminating byte after the copy.
    ASSERT_LT (socketPath.size(), sizeof (address.sun_path));
    std::copy (socketPath.begin(), socketPath.end(), address.sun_path);
    // bind creates the socket's entry in the folder, which is what the tool will find at that
    // output path.
    ASSERT_EQ (::bind (socketFd, (const sockaddr*)&address, sizeof (address)), 0);
    const auto linkToFolder = folder.getChildFile ("folder-link.wav");
    ASSERT_TRUE (emptyFolder.createSymbolicLink (linkToFolder, true));
    const auto linkToFifo = folder.getChildFile ("fifo-link.wav");
    ASSERT_TRUE (fifo.createSymbolicLink (linkToFifo, true));
    const auto danglingLink = folder.getChildFile ("dangling.wav");
    // The link points at nothing.wav, which is never created, so it dangles.
    ASSERT_TRUE (folder.getChildFile ("nothing.wav").createSymbolicLink (danglingLink, true));
    const auto before = namesInFolder();

    struct Case
    {
        juce::File output;
        const char* message;
        mode_t typeAfter;
    };
    // typeAfter is what lstat must still report afterwards: the FIFO, folder and socket keep their
    // types, and every link stays a link.
    const Case cases[] = {
        { fifo, "it is a FIFO, not a regular file", S_IFIFO },
        { emptyFolder, "it is a folder, not a regular file", S_IFDIR },
        { socketFile, "it is a socket, not a regular file", S_IFSOCK },
        { linkToFolder, "it is a symbolic link to a folder, not to a regular file", S_IFLNK },
        { linkToFifo, "it is a symbolic link to a FIFO, not to a regular file", S_IFLNK },
        { danglingLink, "it is a symbolic link to nothing", S_IFLNK },
    };
    for (const auto& c : cases)
    {
        const auto out = c.output.getFullPathName();
        // The same refusal must hold for all three ways the tool writes a file: a render, a demo
        // and a plot.
        for (const auto& arguments : { juce::StringArray { input.getFullPathName(), out }, juce::StringArray { "--demo", out },
                                       juce::StringArray { "--type", "vca", "--plot", out } })
        {
            SCOPED_TRACE (arguments.joinIntoString (" "));
            expectOneLineFailure (runRenderCommand (arguments), c.message);
            EXPECT_EQ (typeOf (c.output), c.typeAfter);
            EXPECT_EQ (namesInFolder(), before);
        }
    }
    // The empty folder stays empty and the dangling link's target stays missing, so nothing was
    // written through a link.
    EXPECT_EQ (emptyFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (folder.getChildFile ("nothing.wav").exists());

    // Read from, a FIFO would block the render for good.
    expectOneLineFailure (runRenderCommand ({ fifo.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() }),
                          "pipe.wav': not a regular file");
    // The refused FIFO input also leaves no output or temporary file.
    EXPECT_EQ (namesInFolder(), before);
    ::close (socketFd);
    // JUCE's folder listing skips sockets, so the fixture would leave it.
    ::unlink (socketPath.c_str());
}

TEST_F (RenderSafety, ALinkToARegularFileIsFollowedAndKept)
{
    const auto target = folder.getChildFile ("take.wav");
    ASSERT_TRUE (target.replaceWithText ("old take"));
    // Unusual permissions let the test see whether the rewritten file kept its mode.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    const auto linkPath = folder.getChildFile ("latest.wav").getFullPathName();
    // A relative target is resolved from the link's own folder, so latest.wav points at take.wav
    // beside it.
    ASSERT_EQ (::symlink ("take.wav", linkPath.toRawUTF8()), 0);

    const auto run = runRenderCommand ({ input.getFullPathName(), linkPath });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (typeOf (juce::File (linkPath)), (mode_t)S_IFLNK) << "the link stays a link";
    EXPECT_EQ (juce::File (linkPath).getLinkedTarget(), target);
    // 4410 is the fixture input's length, so the target holds the full render and not the old
    // text.
    EXPECT_EQ (readAllSamples (target).getNumSamples(), 4410) << "the file it points to holds the render";
    struct stat status = {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_EQ (status.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    // Exactly the three starting names: no temporary file left and nothing created beside the
    // link.
    EXPECT_EQ (namesInFolder(), "in.wav latest.wav take.wav");
}

// "..", after a symbolic link to a folder, leads to the parent of the link's target, as the kernel
// resolves it: never to the folder holding the link, which is what folding the text would give.
TEST_F (RenderSafety, PathsThroughLinksMeanWhatTheKernelMakesOfThem)
{
    // work/dlink -> sub/deep, so work/dlink/.. is work/sub and work/dlink/../.. is work; folded as
    // text, they would be work and the test folder, which holds an in.wav of its own.
    const auto outsideOriginal = input.loadFileAsString();
    const auto work = folder.getChildFile ("work");
    const auto sub = work.getChildFile ("sub");
    ASSERT_TRUE (sub.getChildFile ("deep").createDirectory());
    // A relative target, so dlink resolves to work/sub/deep.
    ASSERT_EQ (::symlink ("sub/deep", work.getChildFile ("dlink").getFullPathName().toRawUTF8()), 0);
    const auto workInput = work.getChildFile ("in.wav");
    ASSERT_TRUE (input.copyFileTo (workInput));
    // sub-in.wav exists only in work/sub, so it can be read only if ".." in the input path is also
    // resolved by the kernel.
    ASSERT_TRUE (input.copyFileTo (sub.getChildFile ("sub-in.wav")));
    const auto original = workInput.loadFileAsString();
    const auto preset = work.getChildFile ("p.vtrp");
    ASSERT_TRUE (preset.replaceWithText ("<moviraPatch/>"));
    // Decoys beside the link: a path folded as text would land on these and overwrite them.
    for (const auto* name : { "keep.wav", "demo.wav", "plot.png" })
        ASSERT_TRUE (work.getChildFile (name).replaceWithText ("beside the link"));

    // Per the kernel, this is work/sub/deep/.., i.e. work/sub; as folded text it would be work.
    const auto through = work.getFullPathName() + "/dlink/../";
    struct Written
    {
        juce::StringArray arguments;
        const char* name;
    };
    const Written written[] = {
        { { workInput.getFullPathName(), through + "keep.wav" }, "keep.wav" },
        { { through + "sub-in.wav", through + "from-sub.wav" }, "from-sub.wav" },
        { { "--demo", through + "demo.wav" }, "demo.wav" },
        { { "--type", "fet", "--plot", through + "plot.png" }, "plot.png" },
    };
    for (const auto& c : written)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto run = runRenderCommand (c.arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // More than 100 bytes shows a real file landed in work/sub rather than an empty or missing
        // one.
        EXPECT_GT (sub.getChildFile (c.name).getSize(), 100) << "written into the link target's parent";
    }
    for (const auto* name : { "keep.wav", "demo.wav", "plot.png" })
        EXPECT_EQ (work.getChildFile (name).loadFileAsString(), "beside the link") << name;
    // The render from sub-in.wav must not have landed in work.
    EXPECT_FALSE (work.getChildFile ("from-sub.wav").exists());

    // Two levels up from the link is work itself: these name the inputs, which stay untouched.
    const auto up = work.getFullPathName() + "/dlink/../../";
    // Each case names an input a second time through two levels of "..", so the tool must see it
    // as the input itself.
    const juce::StringArray refused[] = {
        { workInput.getFullPathName(), up + "in.wav" },
        { "--preset", preset.getFullPathName(), workInput.getFullPathName(), up + "p.vtrp" },
        { "--preset", preset.getFullPathName(), "--demo", up + "p.vtrp" },
        { "--preset", preset.getFullPathName(), "--plot", up + "p.vtrp" },
    };
    for (const auto& arguments : refused)
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        expectOneLineFailure (runRenderCommand (arguments), "it is the same file as the input");
    }
    EXPECT_EQ (workInput.loadFileAsString(), original);
    EXPECT_EQ (preset.loadFileAsString(), "<moviraPatch/>");
    // The test folder still holds only the fixture input and work: no ".." went beyond the
    // kernel's meaning.
    EXPECT_EQ (namesInFolder(), "in.wav work") << "nothing written beside the folder named";
    EXPECT_EQ (input.loadFileAsString(), outsideOriginal);
}

// A file size limit fails the writes midway, as a full disk does: the one line names the
// reason, the old output stays and no temporary file is left.
TEST_F (RenderSafety, AFailedWriteSaysWhyAndLeavesTheOldOutput)
{
    // Three seconds of stereo at 4 bytes per sample is 3 × 44100 × 8 = 1,058,400 bytes, far past
    // the 16 KiB limit set below.
    const auto longInput = writeWav ("long.wav", 2, 3 * 44100);
    const auto output = folder.getChildFile ("out.wav"), picture = folder.getChildFile ("out.png");
    ASSERT_TRUE (picture.replaceWithText ("previous take"));
    // out.wav does not exist yet but each case creates it; appending it keeps the sort order,
    // giving "in.wav long.wav out.png out.wav".
    const auto before = namesInFolder() + " out.wav";
    const struct
    {
        juce::StringArray arguments;
        const char* message;
        juce::File output;
    } cases[] = {
        { { longInput.getFullPathName(), output.getFullPathName() }, "cannot write output '", output },
        { { "--demo", output.getFullPathName() }, "cannot write demo '", output },
        { { "--type", "vca", "--plot", picture.getFullPathName() }, "cannot write picture '", picture },
    };
    // The limit and an ignored SIGXFSZ pass to the child; then a write past the limit fails with EFBIG.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    // Saved so the limit can be put back after each child and the hard maximum reused.
    rlimit previousLimit {};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previousLimit), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        ASSERT_TRUE (c.output.replaceWithText ("previous take"));
        // Only the soft limit drops to 16 KiB; the hard maximum is kept, which lets the restore
        // below raise it again.
        const rlimit limit { 16 * 1024, previousLimit.rlim_max };
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &limit), 0);
        const auto run = runRenderCommand (c.arguments);
        // Restored right after the child exits, so the test's own writes are not cut short by the
        // limit.
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &previousLimit), 0);
        EXPECT_EQ (run.exitCode, 1);
        // A plot prints its timings on stdout as well; the failure is one line of its own.
        const auto line = "vantrel-render: " + juce::String (c.message) + c.output.getFullPathName()
            + "': " + juce::String (std::strerror (EFBIG)) + "\n";
        EXPECT_TRUE (run.output.contains (line)) << run.output;
        // The first and last prefixed positions match only if exactly one line carries the prefix.
        EXPECT_EQ (run.output.indexOf ("vantrel-render: "), run.output.lastIndexOf ("vantrel-render: ")) << run.output;
        EXPECT_EQ (c.output.loadFileAsString(), "previous take");
        EXPECT_EQ (namesInFolder(), before);
    }
    // Puts back the SIGXFSZ handling the test runner had before.
    std::signal (SIGXFSZ, previousHandler);
}

// Rewrites the size field of a WAV file's data chunk.
void setDataChunkSize (const juce::File& file, juce::uint32 size)
{
    // The whole file is loaded, patched in memory and written back.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());
    int offset = -1;
    // The search starts at byte 12, past the RIFF header, and takes the first "data" tag with room
    // for its 4-byte size field after it.
    for (size_t i = 12; i + 8 <= bytes.getSize(); ++i)
        if (std::memcmp (data + i, "data", 4) == 0)
        {
            offset = (int)i;
            break;
        }
    // Fails the test when no "data" tag was found.
    ASSERT_GT (offset, 0);
    auto* sizeField = static_cast<char*> (bytes.getData()) + offset + 4;
    for (int b = 0; b < 4; ++b)
        sizeField[b] = (char)((size >> (8 * b)) & 0xff);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

TEST_F (RenderSafety, TheLengthIsWhatTheInputReallyHolds)
{
    constexpr int held = 3000;
    // A file cut short mid-frame: its header still claims all 5000 frames.
    const auto cut = writeWav ("cut.wav", 2, 5000);
    auto full = readAllSamples (cut);
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (cut.loadFileAsData (bytes));
        // The sample data ends the file: 5000 frames × 2 channels × 4 bytes = 40,000 bytes,
        // counted back from the end.
        const auto dataStart = bytes.getSize() - 5000 * 8;
        // Keeps 3000 whole frames plus 5 bytes of the next one, so the file ends partway through a
        // frame.
        ASSERT_TRUE (cut.replaceWithData (bytes.getData(), dataStart + held * 8 + 5));
    }
    // What the cut file really holds, with a truthful header.
    const auto exact = writeWav ("exact.wav", juce::AudioBuffer<float> (full.getArrayOfWritePointers(), 2, held));
    const auto exactOut = folder.getChildFile ("exact-out.wav");
    ASSERT_EQ (runRenderCommand ({ exact.getFullPathName(), exactOut.getFullPathName() }).exitCode, 0);
    const auto expected = readAllSamples (exactOut);
    // The correct render of 3000 frames, which both damaged files must reproduce.
    ASSERT_EQ (expected.getNumSamples(), held);
    // The same data under a header claiming 4 GB.
    const auto lying = folder.getChildFile ("lying.wav");
    ASSERT_TRUE (exact.copyFileTo (lying));
    setDataChunkSize (lying, 0xFFFFFFFFu);

    // 0xFFFFFFFF bytes over 8 bytes per frame gives 536,870,911 whole frames, the count the tool
    // should report for the lying header.
    for (const auto& [file, claimed] : { std::pair { lying, "536870911" }, std::pair { cut, "5000" } })
    {
        SCOPED_TRACE (file.getFileName());
        const auto out = folder.getChildFile ("out-" + file.getFileName());
        const auto run = runRenderCommand ({ file.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto warning = juce::String ("the header claims ") + claimed + " sample frames but the file holds " + juce::String (held);
        EXPECT_TRUE (run.output.contains (warning)) << run.output;
        // The index of the first match equals the last, so the warning appears once.
        EXPECT_EQ (run.output.indexOf ("header claims"), run.output.lastIndexOf ("header claims")) << "warned once";
        // Within 100 bytes of the exact render's size: the output is not padded up to the claimed
        // length.
        EXPECT_LT (out.getSize(), exactOut.getSize() + 100) << "bounded by the input's real length";
        expectSameAudio (readAllSamples (out), expected);
    }
    // No name starting with a dot is left, at the start of the listing or after a space.
    EXPECT_FALSE (namesInFolder().contains (" .") || namesInFolder().startsWith (".")) << namesInFolder();
}

// Starts vantrel-render without waiting for it; what it prints goes to log.
pid_t startRender (const juce::StringArray& arguments, const juce::File& log)
{
    // The strings own the argument text; argv points into them, so they must outlive the spawn
    // call.
    std::vector<std::string> strings { VANTREL_RENDER_PATH };
    for (const auto& argument : arguments)
        strings.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back (s.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto logPath = log.getFullPathName().toStdString();
    // The child's stdout opens onto the log, truncated, and stderr is then duplicated onto it, so
    // both streams land in one file.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // Default handling of the two signals, whatever the test runner ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t defaults;
    sigemptyset (&defaults);
    sigaddset (&defaults, SIGINT);
    sigaddset (&defaults, SIGTERM);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF);
    // posix_spawn returns an error number instead of setting errno; the caller sees -1 on failure.
    const int error = posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    return error == 0 ? pid : -1;
}

// Sends SIGTERM and then SIGINT to a render in progress, and checks that each ends the tool by
// that signal with no temporary file left and the old output intact.
TEST_F (RenderSafety, ASignalDuringARenderLeavesNoTemporaryFileAndTheOldOutput)
{
    // Long enough, at one sample per block, to be caught while it writes.
    const auto longInput = writeWav ("long.wav", 2, 30 * 48000, 48000.0);
    const auto output = folder.getChildFile ("out.wav");
    for (const int signalNumber : { SIGTERM, SIGINT })
    {
        SCOPED_TRACE (signalNumber);
        ASSERT_TRUE (output.replaceWithText ("previous take"));
        const juce::TemporaryFile log (".log");
        const auto pid = startRender ({ "--block", "1", longInput.getFullPathName(), output.getFullPathName() }, log.getFile());
        ASSERT_GT (pid, 0);

        bool writing = false;
        // The wait for writing gives up after 30 s.
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;
        // Writing once its temporary file (unnamed, in this folder) is among its open files.
        while (!writing && juce::Time::getMillisecondCounter() < deadline)
        {
            // Each entry in /proc/<pid>/fd is a link to one of the child's open files; the poll
            // stops as soon as any of them lies inside the test folder, checking every 2 ms.
            for (const auto& link : juce::File ("/proc/" + juce::String (pid) + "/fd").findChildFiles (juce::File::findFiles, false))
                writing = writing || link.getLinkedTarget().getFullPathName().startsWith (folder.getFullPathName() + "/");
            if (!writing)
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        EXPECT_TRUE (writing) << "the render never started writing";
        ::kill (pid, signalNumber);
        int status = 0;
        // Reaps the child so its exit status can be inspected.
        ASSERT_EQ (::waitpid (pid, &status, 0), pid);
        // After its clean-up the tool must still die by the same signal, so its parent sees the
        // normal signal exit.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber)
            << "ends by the signal, as without the clean-up: " << status << " " << log.getFile().loadFileAsString();
        // Exactly these names: the temporary file is gone and nothing new appeared.
        EXPECT_EQ (namesInFolder(), "in.wav long.wav out.wav");
        EXPECT_EQ (output.loadFileAsString(), "previous take");
    }
}
} // namespace
