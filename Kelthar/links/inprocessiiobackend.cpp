/*
 * Keeps an in-memory tree of IIO contexts, devices and channels and answers the libiio-style calls
 * against it: each call takes a handle that is the address of an object this backend owns and
 * casts it back. CreateContext builds the tree from a fixed layout, minus any devices or channels
 * removed beforehand. Buffers belong to a device, take scripted receive samples on refill and keep
 * a copy of what was last pushed. Setters inject error codes for the next calls, and every call is
 * appended to a log, attribute writes also to a list of records. One mutex guards all of this, so
 * calls from any thread are serialized.
 */
#include "inprocessiiobackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

struct CInProcessIioBackend::Channel
{
    std::string device;
    std::string id;
    // Direction: the PHY has a voltage0 for input and another for output, told apart only by this
    // flag.
    bool output = false;
    // Streaming channels carry samples; the PHY's channels only take attribute writes.
    bool streaming = false;
    // Position of the channel's int16 within a sample.
    int slot = 0;
    // Set and cleared by EnableChannel and DisableChannel; CreateBuffer needs at least one
    // streaming channel of the device enabled.
    bool enabled = false;
};

struct CInProcessIioBackend::Device
{
    std::string name;
    std::vector<std::unique_ptr<Channel>> channels;
};

struct CInProcessIioBackend::Context
{
    std::vector<std::unique_ptr<Device>> devices;
};

// Owned by m_buffers; device points into a context's tree, so DestroyContext drops a context's
// buffers together with it.
struct CInProcessIioBackend::Buffer
{
    Device* device = nullptr;
    bool cyclic = false;
    size_t samples = 0;
    // I then Q, int16 each, sample after sample.
    std::vector<int16_t> data;
    // Samples the last refill delivered (all of them before the first); the buffer ends after them, as
    // libiio's does.
    size_t filled = 0;
};

namespace
{
constexpr ptrdiff_t kSampleBytes = 4;

// A handle stays valid while the vector that owns its object keeps that object; calls on a handle
// that is no longer held are not checked.
template <typename Handle, typename Object>
Handle* ToHandle(Object* object)
{
    return reinterpret_cast<Handle*>(object);
}

// Gives keys such as "cf-ad9361-lpc in voltage0", the same text Describe writes into the log.
std::string ChannelKey(const std::string& device, const std::string& channel, bool output)
{
    return device + (output ? " out " : " in ") + channel;
}
}  // namespace

bool CInProcessIioBackend::AttrWrite::operator==(const AttrWrite& other) const
{
    return device == other.device && channel == other.channel && output == other.output &&
           attr == other.attr && value == other.value;
}

CInProcessIioBackend::CInProcessIioBackend() = default;
CInProcessIioBackend::~CInProcessIioBackend() = default;

// While non-zero, every CreateContext fails with this errno; 0 lets contexts be made again.
void CInProcessIioBackend::SetContextError(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contextError = error;
}

// Only contexts created afterwards leave the device out; a context already made keeps it.
void CInProcessIioBackend::RemoveDevice(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_removedDevices.push_back(name);
}

void CInProcessIioBackend::RemoveChannel(const std::string& device, const std::string& channel, bool output)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_removedChannels.push_back(ChannelKey(device, channel, output));
}

// Matched by attribute name alone, on any channel; error 0 takes the rule away.
void CInProcessIioBackend::SetAttrError(const std::string& attr, int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (error == 0)
        m_attrErrors.erase(attr);
    else
        m_attrErrors[attr] = error;
}

void CInProcessIioBackend::SetRefillError(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refillError = error;
}

void CInProcessIioBackend::SetBufferError(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bufferError = error;
}

void CInProcessIioBackend::SetPushError(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pushError = error;
}

// 0 means every refill fills the whole buffer; otherwise a refill delivers at most this many
// samples.
void CInProcessIioBackend::SetShortRefill(size_t samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shortRefillSamples = samples;
}

void CInProcessIioBackend::SetRxSamples(std::vector<int16_t> iq)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (iq.size() % 2 != 0)
        iq.pop_back();
    m_rxSamples = std::move(iq);
    m_rxPosition = 0;
}

std::vector<CInProcessIioBackend::AttrWrite> CInProcessIioBackend::Writes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

std::vector<std::string> CInProcessIioBackend::Log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

// Clears the attribute write records as well as the text log.
void CInProcessIioBackend::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
    m_writes.clear();
}

int CInProcessIioBackend::LiveContexts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_contexts.size());
}

int CInProcessIioBackend::LiveBuffers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_buffers.size());
}

int CInProcessIioBackend::BuffersCreated() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buffersCreated;
}

int CInProcessIioBackend::Refills() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refills;
}

// Searches every live context; true when any of them has a matching channel enabled.
bool CInProcessIioBackend::IsChannelEnabled(const std::string& device, const std::string& channel,
                                            bool output) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& context : m_contexts)
        for (const auto& dev : context->devices)
            for (const auto& chn : dev->channels)
                if (dev->name == device && chn->id == channel && chn->output == output && chn->enabled)
                    return true;
    return false;
}

std::vector<int16_t> CInProcessIioBackend::LastPushed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastPushed;
}

std::string CInProcessIioBackend::Describe(const Channel& channel)
{
    return channel.device + (channel.output ? " out " : " in ") + channel.id;
}

// The uri is ignored. Each call builds a fresh tree, so a new context starts with every channel
// disabled whatever an earlier one did.
IioContext* CInProcessIioBackend::CreateContext(const std::string& uri)
{
    (void)uri;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_contextError != 0)
    {
        m_log.push_back("context refused");
        errno = m_contextError;
        return nullptr;
    }
    struct ChannelLayout
    {
        const char* id;
        bool output;
        bool streaming;
        int slot;
    };
    struct DeviceLayout
    {
        const char* name;
        std::vector<ChannelLayout> channels;
    };
    // The PHY's channels take attributes only; the receive and transmit cores each have two
    // streaming channels, voltage0 at slot 0 (I) and voltage1 at slot 1 (Q).
    const DeviceLayout layout[] = {
        {"ad9361-phy",
         {{"voltage0", false, false, 0},
          {"voltage0", true, false, 0},
          {"altvoltage0", true, false, 0},
          {"altvoltage1", true, false, 0}}},
        {"cf-ad9361-lpc", {{"voltage0", false, true, 0}, {"voltage1", false, true, 1}}},
        {"cf-ad9361-dds-core-lpc", {{"voltage0", true, true, 0}, {"voltage1", true, true, 1}}},
    };
    auto context = std::make_unique<Context>();
    for (const auto& deviceLayout : layout)
    {
        if (std::find(m_removedDevices.begin(), m_removedDevices.end(), deviceLayout.name) !=
            m_removedDevices.end())
            continue;
        auto device = std::make_unique<Device>();
        device->name = deviceLayout.name;
        for (const auto& entry : deviceLayout.channels)
        {
            const std::string key = ChannelKey(device->name, entry.id, entry.output);
            if (std::find(m_removedChannels.begin(), m_removedChannels.end(), key) != m_removedChannels.end())
                continue;
            auto channel = std::make_unique<Channel>();
            channel->device = device->name;
            channel->id = entry.id;
            channel->output = entry.output;
            channel->streaming = entry.streaming;
            channel->slot = entry.slot;
            device->channels.push_back(std::move(channel));
        }
        context->devices.push_back(std::move(device));
    }
    m_contexts.push_back(std::move(context));
    m_log.push_back("context");
    // The context is kept in m_contexts; its handle lasts until DestroyContext.
    return ToHandle<IioContext>(m_contexts.back().get());
}

// An unknown handle is ignored. The context's buffers go first, because their device pointers
// point into this context's tree.
void CInProcessIioBackend::DestroyContext(IioContext* context)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Context*>(context);
    auto found = std::find_if(m_contexts.begin(), m_contexts.end(),
                              [object](const std::unique_ptr<Context>& c) { return c.get() == object; });
    if (found == m_contexts.end())
        return;
    // Buffers die with their context, as they do in libiio.
    m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                   [&](const std::unique_ptr<Buffer>& b)
                                   {
                                       return std::any_of((*found)->devices.begin(), (*found)->devices.end(),
                                                          [&](const std::unique_ptr<Device>& d)
                                                          { return d.get() == b->device; });
                                   }),
                    m_buffers.end());
    m_contexts.erase(found);
    m_log.push_back("context destroyed");
}

// A null context counts 0 devices.
unsigned int CInProcessIioBackend::GetDevicesCount(IioContext* context)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return context ? static_cast<unsigned int>(reinterpret_cast<Context*>(context)->devices.size()) : 0;
}

IioDevice* CInProcessIioBackend::FindDevice(IioContext* context, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (context == nullptr)
        return nullptr;
    for (const auto& device : reinterpret_cast<Context*>(context)->devices)
        if (device->name == name)
            return ToHandle<IioDevice>(device.get());
    return nullptr;
}

IioChannel* CInProcessIioBackend::FindChannel(IioDevice* device, const std::string& name, bool output)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (device == nullptr)
        return nullptr;
    for (const auto& channel : reinterpret_cast<Device*>(device)->channels)
        if (channel->id == name && channel->output == output)
            return ToHandle<IioChannel>(channel.get());
    return nullptr;
}

void CInProcessIioBackend::EnableChannel(IioChannel* channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr)
        return;
    auto* object = reinterpret_cast<Channel*>(channel);
    object->enabled = true;
    m_log.push_back("enable " + Describe(*object));
}

void CInProcessIioBackend::DisableChannel(IioChannel* channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel == nullptr)
        return;
    auto* object = reinterpret_cast<Channel*>(channel);
    object->enabled = false;
    m_log.push_back("disable " + Describe(*object));
}

// A write to a null channel fails with -ENOENT and is not recorded; any other write is recorded
// and logged before an injected error is applied, so tests see refused writes too. Success returns
// the text length plus its terminator: "1000000" gives 8.
ssize_t CInProcessIioBackend::WriteLocked(Channel* channel, const std::string& attr, const std::string& value)
{
    if (channel == nullptr)
        return -ENOENT;
    m_writes.push_back({channel->device, channel->id, channel->output, attr, value});
    m_log.push_back("write " + Describe(*channel) + " " + attr + "=" + value);
    auto error = m_attrErrors.find(attr);
    if (error != m_attrErrors.end())
        return -error->second;
    return static_cast<ssize_t>(value.size() + 1);
}

ssize_t CInProcessIioBackend::WriteChannelAttr(IioChannel* channel, const std::string& attr,
                                               const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return WriteLocked(reinterpret_cast<Channel*>(channel), attr, value);
}

// The value is written as decimal text; returns 0 on success or the negative errno.
int CInProcessIioBackend::WriteChannelAttrLongLong(IioChannel* channel, const std::string& attr,
                                                   long long value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ssize_t result = WriteLocked(reinterpret_cast<Channel*>(channel), attr, std::to_string(value));
    return result < 0 ? static_cast<int>(result) : 0;
}

// The injected buffer error wins; otherwise a buffer with no streaming channel enabled or zero
// samples fails with EINVAL. Samples start at zero, and filled covers the whole buffer so
// BufferEnd spans it before the first refill.
IioBuffer* CInProcessIioBackend::CreateBuffer(IioDevice* device, size_t samples, bool cyclic)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Device*>(device);
    if (object == nullptr)
    {
        errno = ENODEV;
        return nullptr;
    }
    const bool anyEnabled =
        std::any_of(object->channels.begin(), object->channels.end(),
                    [](const std::unique_ptr<Channel>& c) { return c->streaming && c->enabled; });
    if (m_bufferError != 0 || !anyEnabled || samples == 0)
    {
        errno = m_bufferError != 0 ? m_bufferError : EINVAL;
        return nullptr;
    }
    auto buffer = std::make_unique<Buffer>();
    buffer->device = object;
    buffer->cyclic = cyclic;
    buffer->samples = samples;
    buffer->data.assign(samples * 2, 0);
    buffer->filled = samples;
    m_buffers.push_back(std::move(buffer));
    // Counts every buffer ever created, unlike LiveBuffers, which counts those still held.
    ++m_buffersCreated;
    m_log.push_back("create " + object->name + " " + std::to_string(samples) + (cyclic ? " cyclic" : ""));
    return ToHandle<IioBuffer>(m_buffers.back().get());
}

void CInProcessIioBackend::DestroyBuffer(IioBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Buffer*>(buffer);
    auto found = std::find_if(m_buffers.begin(), m_buffers.end(),
                              [object](const std::unique_ptr<Buffer>& b) { return b.get() == object; });
    if (found == m_buffers.end())
        return;
    m_log.push_back("destroy " + object->device->name);
    m_buffers.erase(found);
}

// Every refill is counted and logged, refused ones too. Example: a 6-value script (3 samples) and
// a 4-sample buffer: 8 values to copy, a run of 6 from position 0 wraps the position to 0, then a
// run of 2 leaves it at 2; the call returns 16 bytes.
ssize_t CInProcessIioBackend::RefillBuffer(IioBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Buffer*>(buffer);
    if (object == nullptr)
        return -ENOENT;
    ++m_refills;
    m_log.push_back("refill " + object->device->name);
    if (m_refillError != 0)
        return -m_refillError;
    // A short refill shrinks the buffer's end so readers see fewer samples; values past it keep
    // what earlier refills left.
    object->filled =
        m_shortRefillSamples > 0 ? std::min(m_shortRefillSamples, object->samples) : object->samples;
    int16_t* out = object->data.data();
    size_t remaining = 2 * object->filled;
    if (m_rxSamples.empty())
    {
        // Without a script the delivered samples are zeros.
        std::fill(out, out + remaining, int16_t{0});
    }
    else
    {
        // Copy in runs up to the script's end, wrapping to its start.
        while (remaining > 0)
        {
            const size_t run = std::min(remaining, m_rxSamples.size() - m_rxPosition);
            std::memcpy(out, m_rxSamples.data() + m_rxPosition, run * sizeof(int16_t));
            out += run;
            remaining -= run;
            m_rxPosition = (m_rxPosition + run) % m_rxSamples.size();
        }
    }
    return static_cast<ssize_t>(object->filled) * kSampleBytes;
}

// The whole buffer is copied to m_lastPushed whatever the last refill filled, and the full byte
// count is returned. An injected push error is logged as refused and leaves m_lastPushed as it
// was.
ssize_t CInProcessIioBackend::PushBuffer(IioBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Buffer*>(buffer);
    if (object == nullptr)
        return -ENOENT;
    if (m_pushError != 0)
    {
        m_log.push_back("push " + object->device->name + " refused");
        return -m_pushError;
    }
    m_log.push_back("push " + object->device->name);
    m_lastPushed = object->data;
    return static_cast<ssize_t>(object->samples) * kSampleBytes;
}

uint8_t* CInProcessIioBackend::BufferFirst(IioBuffer* buffer, IioChannel* channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Buffer*>(buffer);
    auto* chn = reinterpret_cast<Channel*>(channel);
    if (object == nullptr || chn == nullptr)
        return nullptr;
    // The channel's slot picks its int16 within the first sample: voltage1 at slot 1 starts 2
    // bytes in, and BufferStep's 4 bytes then moves sample by sample.
    return reinterpret_cast<uint8_t*>(object->data.data()) + chn->slot * sizeof(int16_t);
}

ptrdiff_t CInProcessIioBackend::BufferStep(IioBuffer* buffer)
{
    // Takes no lock: the step is the same for every buffer; a null buffer gives 0.
    return buffer ? kSampleBytes : 0;
}

uint8_t* CInProcessIioBackend::BufferEnd(IioBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* object = reinterpret_cast<Buffer*>(buffer);
    if (object == nullptr)
        return nullptr;
    // The end follows the samples the last refill delivered: 3 filled samples put it 12 bytes past
    // the start.
    return reinterpret_cast<uint8_t*>(object->data.data() + 2 * object->filled);
}
