/*
 * Writes a 32-bit WAV through a juce::OutputStream of its own that sits directly on a POSIX
 * descriptor and keeps the first errno it meets. After an error, later writes and seeks refuse, so
 * the first reason survives. The constructor opens the stream and hands it to JUCE's WAV writer,
 * which then owns it; the raw file pointer is kept only to read the stream's error. write and
 * finish copy that error into reason for failure().
 */
#include "tools/render/WavOutput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

class WavOutput::File : public juce::OutputStream
{
public:
    explicit File (const juce::File& path)
    {
        // Without O_CREAT the file must already exist. O_NOFOLLOW makes the open fail when the
        // last path component is a symbolic link.
        descriptor = ::open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            error = errno;
    }

    ~File() override
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    juce::String failure() const { return error != 0 ? juce::String (std::strerror (error)) : juce::String(); }

    // Nothing to flush: every write goes straight to the descriptor without buffering.
    void flush() override { }
    juce::int64 getPosition() override { return position; }

    // Used by the WAV writer to go back and rewrite the header.
    bool setPosition (juce::int64 newPosition) override
    {
        if (error != 0)
            return false;
        if (::lseek (descriptor, (off_t)newPosition, SEEK_SET) < 0)
        {
            error = errno;
            return false;
        }
        position = newPosition;
        return true;
    }

    bool write (const void* data, size_t numBytes) override
    {
        const auto* bytes = static_cast<const char*> (data);
        while (error == 0 && numBytes > 0)
        {
            const auto written = ::write (descriptor, bytes, numBytes);
            // An interrupted call is simply retried. A zero return is recorded as EIO, so the loop
            // cannot spin forever without progress.
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                error = written < 0 ? errno : EIO;
                break;
            }
            // The rest of a short write is tried again, and that attempt names the reason (ENOSPC, EFBIG).
            bytes += written;
            numBytes -= (size_t)written;
            position += written;
        }
        return error == 0;
    }

private:
    int descriptor = -1;
    int error = 0;
    juce::int64 position = 0;
};

WavOutput::WavOutput (const juce::File& path, double rate, int channels)
{
    auto stream = std::make_unique<File> (path);
    reason = stream->failure();
    if (reason.isNotEmpty())
        return;
    // Ownership passes to the writer only on success, so stream is released only then. On failure
    // the local unique_ptr closes the descriptor.
    writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), rate, (unsigned int)channels, 32, {}, 0));
    if (writer == nullptr)
        reason = "the WAV writer does not take " + juce::String (channels) + " channels at " + juce::String (rate) + " Hz";
    else
        file = stream.release();
}

WavOutput::~WavOutput() = default;

bool WavOutput::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (writer == nullptr)
        return false;
    if (writer->writeFromAudioSampleBuffer (buffer, 0, numSamples))
        return true;
    // This can be empty when the writer failed without a stream error; failure() then gives its
    // generic text.
    reason = file->failure();
    return false;
}

bool WavOutput::finish()
{
    if (writer == nullptr)
        return false;
    // The header is complete once flushed; closing afterwards rewrites it in place.
    const bool flushed = writer->flush();
    // Read before writer.reset(), which destroys the stream together with the writer; file is then
    // cleared so no dangling pointer remains.
    reason = file->failure();
    writer.reset();
    file = nullptr;
    return flushed && reason.isEmpty();
}

juce::String WavOutput::failure() const { return reason.isNotEmpty() ? reason : juce::String ("the file could not be written"); }
