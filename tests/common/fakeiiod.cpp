/*
 * A loopback server speaking the daemon's line protocol, so a client library can run against
 * scripted answers. The constructor binds a kernel-chosen port and starts AcceptLoop, which starts
 * one thread per connection running Serve, then ServeCommands, which handles WRITE and WRITEBUF
 * itself and passes every other verb to Handle (and READBUF on to ServeRead). The script a test
 * sets and the record it reads back are kept behind m_mutex, while m_stopping and m_silent are
 * atomics that the serving threads read without the lock. Teardown needs a fixed order: stop
 * accepting, wake every client read, then join the client threads outside the lock.
 */
#include "fakeiiod.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace
{
// One device of the description: id is the "iio:deviceN" form, name is the driver name, and body
// is the channel XML placed inside its device element.
struct DeviceEntry
{
    const char* id;
    const char* name;
    const char* body;
};

// The transceiver as its daemon describes it: the PHY takes the stream settings, the two streaming
// devices carry 16-bit I and Q words.
const DeviceEntry kDevices[] = {
    {"iio:device0", "ad9361-phy",
     "<channel id=\"voltage0\" type=\"input\" >"
     "<attribute name=\"rf_port_select\" filename=\"in_voltage0_rf_port_select\" />"
     "<attribute name=\"gain_control_mode\" filename=\"in_voltage0_gain_control_mode\" />"
     "<attribute name=\"rf_bandwidth\" filename=\"in_voltage_rf_bandwidth\" />"
     "<attribute name=\"hardwaregain\" filename=\"in_voltage0_hardwaregain\" />"
     "<attribute name=\"sampling_frequency\" filename=\"in_voltage_sampling_frequency\" />"
     "</channel>"
     "<channel id=\"voltage0\" type=\"output\" >"
     "<attribute name=\"rf_port_select\" filename=\"out_voltage0_rf_port_select\" />"
     "<attribute name=\"rf_bandwidth\" filename=\"out_voltage_rf_bandwidth\" />"
     "<attribute name=\"hardwaregain\" filename=\"out_voltage0_hardwaregain\" />"
     "<attribute name=\"sampling_frequency\" filename=\"out_voltage_sampling_frequency\" />"
     "</channel>"
     "<channel id=\"altvoltage0\" name=\"RX_LO\" type=\"output\" >"
     "<attribute name=\"frequency\" filename=\"out_altvoltage0_RX_LO_frequency\" />"
     "<attribute name=\"powerdown\" filename=\"out_altvoltage0_RX_LO_powerdown\" />"
     "</channel>"
     "<channel id=\"altvoltage1\" name=\"TX_LO\" type=\"output\" >"
     "<attribute name=\"frequency\" filename=\"out_altvoltage1_TX_LO_frequency\" />"
     "<attribute name=\"powerdown\" filename=\"out_altvoltage1_TX_LO_powerdown\" />"
     "</channel>"},
    {"iio:device1", "cf-ad9361-dds-core-lpc",
     "<channel id=\"voltage0\" type=\"output\" >"
     "<scan-element index=\"0\" format=\"le:S16/16&gt;&gt;0\" />"
     "</channel>"
     "<channel id=\"voltage1\" type=\"output\" >"
     "<scan-element index=\"1\" format=\"le:S16/16&gt;&gt;0\" />"
     "</channel>"},
    {"iio:device2", "cf-ad9361-lpc",
     "<channel id=\"voltage0\" type=\"input\" >"
     "<scan-element index=\"0\" format=\"le:S12/16&gt;&gt;0\" />"
     "</channel>"
     "<channel id=\"voltage1\" type=\"input\" >"
     "<scan-element index=\"1\" format=\"le:S12/16&gt;&gt;0\" />"
     "</channel>"},
};

// Put in front of every PRINT reply; ContextXml appends the context element and one device element
// for each entry not removed.
const char kXmlHeader[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<!DOCTYPE context ["
    "<!ELEMENT context (device | context-attribute)*>"
    "<!ELEMENT context-attribute EMPTY>"
    "<!ELEMENT device (channel | attribute | debug-attribute | buffer-attribute)*>"
    "<!ELEMENT channel (scan-element?, attribute*)>"
    "<!ELEMENT attribute EMPTY>"
    "<!ELEMENT scan-element EMPTY>"
    "<!ELEMENT debug-attribute EMPTY>"
    "<!ELEMENT buffer-attribute EMPTY>"
    "<!ATTLIST context name CDATA #REQUIRED description CDATA #IMPLIED>"
    "<!ATTLIST context-attribute name CDATA #REQUIRED value CDATA #REQUIRED>"
    "<!ATTLIST device id CDATA #REQUIRED name CDATA #IMPLIED>"
    "<!ATTLIST channel id CDATA #REQUIRED type (input|output) #REQUIRED name CDATA #IMPLIED>"
    "<!ATTLIST scan-element index CDATA #REQUIRED format CDATA #REQUIRED scale CDATA #IMPLIED>"
    "<!ATTLIST attribute name CDATA #REQUIRED filename CDATA #IMPLIED>"
    "<!ATTLIST debug-attribute name CDATA #REQUIRED>"
    "<!ATTLIST buffer-attribute name CDATA #REQUIRED>"
    "]>";

// Lets records compare by driver name whichever form the client sent: "iio:device2" and
// "cf-ad9361-lpc" both give "cf-ad9361-lpc". An unknown id comes back unchanged.
std::string NameOf(const std::string& id)
{
    for (const auto& device : kDevices)
        if (id == device.id || id == device.name)
            return device.name;
    return id;
}

// Whitespace-separated tokens, with runs of spaces collapsed; an empty line gives an empty vector,
// which is why ServeCommands skips empty lines before it reads tokens[0].
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream stream(line);
    std::string token;
    while (stream >> token)
        tokens.push_back(token);
    return tokens;
}

// send may take only part of the buffer, so this loops until all of it has gone. MSG_NOSIGNAL
// turns a peer that has already closed into a false return instead of a SIGPIPE that would end the
// whole test process. EINTR is retried, and a zero or failed send gives false.
bool SendAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool SendText(int fd, const std::string& text)
{
    return SendAll(fd, text.data(), text.size());
}

// Every reply status travels as a decimal line: a byte count or 0 on success, a negative errno on
// failure.
bool SendInteger(int fd, long long value)
{
    return SendText(fd, std::to_string(value) + "\n");
}

// Buffered reading of one connection: command lines, then raw payloads of a known length.
class CReader
{
public:
    // m_pending holds bytes received but not yet used. Lines and raw payloads draw on the same
    // buffer, so payload bytes that arrived in the same packet as their command line are not lost.
    explicit CReader(int fd) : m_fd(fd) {}

    // Returns the next line without its "\n" and any "\r" before it. It is false only when the
    // peer closes or recv fails before a whole line arrives, and any partial line is then left
    // unused.
    bool ReadLine(std::string& line)
    {
        for (;;)
        {
            const size_t end = m_pending.find('\n');
            if (end != std::string::npos)
            {
                line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
            if (!Fill())
                return false;
        }
    }

    // Blocks until exactly size bytes are buffered; a size of 0 returns an empty string at once. A
    // peer that closes early gives false.
    bool ReadExact(size_t size, std::string& out)
    {
        while (m_pending.size() < size)
            if (!Fill())
                return false;
        out = m_pending.substr(0, size);
        m_pending.erase(0, size);
        return true;
    }

private:
    // A single recv of up to 64 KiB, appended to m_pending. It returns false on an orderly close
    // (0) or on any error other than EINTR.
    bool Fill()
    {
        char chunk[65536];
        for (;;)
        {
            const ssize_t got = ::recv(m_fd, chunk, sizeof(chunk), 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            m_pending.append(chunk, static_cast<size_t>(got));
            return true;
        }
    }

    int m_fd;
    std::string m_pending;
};
}  // namespace

// Compares all five fields, so two writes are equal only if device, direction, channel, attribute
// and value all match.
bool CFakeIiod::Write::operator==(const Write& other) const
{
    return device == other.device && direction == other.direction && channel == other.channel &&
           attr == other.attr && value == other.value;
}

// Port 0 asks the kernel for a free port, and getsockname reads back which one it gave. The accept
// thread starts last so that it only ever sees a listening socket and a known m_port; on any
// failure the socket is closed before the throw.
CFakeIiod::CFakeIiod()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        throw std::runtime_error("fake iiod: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 8) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(m_listenFd);
        throw std::runtime_error("fake iiod: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

// The accept thread is joined first so that no client thread can be added while m_clients is
// swapped out. Sockets get shutdown rather than close so that each Serve closes its own
// descriptor. The joins happen outside the lock because Serve takes m_mutex as it ends, and
// joining while holding it would deadlock.
CFakeIiod::~CFakeIiod()
{
    m_stopping = true;
    m_acceptThread.join();
    ::close(m_listenFd);
    std::vector<std::thread> clients;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Wakes every serving thread out of its read; each closes its own socket.
        for (int fd : m_clientFds)
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
        clients.swap(m_clients);
    }
    for (auto& client : clients)
        client.join();
}

std::string CFakeIiod::Uri() const
{
    return "ip:127.0.0.1:" + std::to_string(m_port);
}

// Takes effect at the next PRINT; a connection that already read the description keeps what it
// saw. A repeated name is harmless.
void CFakeIiod::RemoveDevice(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_removedDevices.push_back(name);
}

// Keyed by attribute name alone, so the error applies to writes of that attribute on every device
// and channel.
void CFakeIiod::SetAttrError(const std::string& attr, int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (error == 0)
        m_attrErrors.erase(attr);
    else
        m_attrErrors[attr] = error;
}

// An odd count drops its last value so that I, Q pairs stay whole. Reading restarts at the first
// sample.
void CFakeIiod::SetRxSamples(std::vector<int16_t> iq)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (iq.size() % 2 != 0)
        iq.pop_back();
    m_rxSamples = std::move(iq);
    m_rxPosition = 0;
}

void CFakeIiod::SetReadError(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readError = error;
}

void CFakeIiod::SetOpenError(int error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openError = error;
}

// SHUT_RD makes the serving thread's blocked recv return 0, so Serve closes the socket, and with
// zero linger that close sends a reset. Slots are marked -1 rather than removed, so the wait below
// checks that every slot is -1.
void CFakeIiod::DropConnections()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int fd : m_clientFds)
        {
            if (fd < 0)
                continue;
            // Closed with no linger, the socket answers the client with a reset, not an orderly end.
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
            ::shutdown(fd, SHUT_RD);
        }
    }
    // Each serving thread closes its own socket once its read returns. One that never does fails the
    // test instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (std::all_of(m_clientFds.begin(), m_clientFds.end(), [](int fd) { return fd < 0; }))
                return;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            ADD_FAILURE() << "the fake daemon's connections were not closed within 10 s of being dropped";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Atomic and unlocked; it takes effect at the next command line a connection reads, not on one
// already being answered.
void CFakeIiod::SetSilent(bool silent)
{
    m_silent = silent;
}

// The 20 ms poll means a change to m_silent or m_stopping is seen within about that time. When the
// bound runs out, the zero linger set here turns Serve's close into a reset. If silence is lifted
// or the peer closes, the return leads to an orderly close instead.
void CFakeIiod::StaySilent(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSilenceBoundMs);
    while (m_silent && !m_stopping)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
            return;
        }
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        // Whatever the client sends meanwhile is dropped; a closed connection ends the wait.
        char discard[4096];
        const ssize_t got = ::recv(fd, discard, sizeof(discard), 0);
        if (got == 0 || (got < 0 && errno != EINTR))
            return;
    }
}

std::vector<CFakeIiod::Write> CFakeIiod::Writes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

// Filters on the device name as NameOf recorded it and on the attribute. Device attribute writes
// that match also appear, with an empty channel.
std::vector<std::pair<std::string, std::string>> CFakeIiod::WritesOf(const std::string& device,
                                                                     const std::string& attr) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& write : m_writes)
        if (write.device == device && write.attr == attr)
            found.emplace_back(write.channel, write.value);
    return found;
}

std::vector<std::string> CFakeIiod::Commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::vector<CFakeIiod::Open> CFakeIiod::Opens() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opens;
}

std::vector<int16_t> CFakeIiod::LastWritten() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastWritten;
}

int CFakeIiod::Connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

// Only the record is cleared; the script, the removed devices and the connection count stay.
void CFakeIiod::ClearRecord()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writes.clear();
    m_commands.clear();
    m_opens.clear();
    m_lastWritten.clear();
}

// Takes m_mutex itself, so callers must not hold it, since std::mutex is not recursive. Handle
// calls it without the lock held.
std::string CFakeIiod::ContextXml() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string xml = kXmlHeader;
    xml += "<context name=\"network\" description=\"loopback test daemon\" >";
    for (const auto& device : kDevices)
    {
        if (std::find(m_removedDevices.begin(), m_removedDevices.end(), device.name) !=
            m_removedDevices.end())
            continue;
        xml += std::string("<device id=\"") + device.id + "\" name=\"" + device.name + "\" >" + device.body +
               "</device>";
    }
    xml += "</context>";
    return xml;
}

// The 20 ms poll lets the loop notice m_stopping; a failed accept is ignored. The descriptor and
// its thread are registered under one lock, so the destructor and DropConnections see both or
// neither.
void CFakeIiod::AcceptLoop()
{
    while (!m_stopping)
    {
        pollfd waiting{m_listenFd, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_connections;
        m_clientFds.push_back(fd);
        m_clients.emplace_back([this, fd] { Serve(fd); });
    }
}

// A parse failure, such as std::stoul on a length that is not a number, ends only this connection.
// The slot is set to -1 and the socket closed under the lock, so DropConnections cannot shut down
// a reused descriptor number.
void CFakeIiod::Serve(int fd)
{
    try
    {
        ServeCommands(fd);
    }
    catch (const std::exception&)
    {
        // A request that does not parse ends its connection, as it would with the real daemon.
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int& registered : m_clientFds)
        if (registered == fd)
            registered = -1;
    ::close(fd);
}

// Each line is recorded before the silence check, so requests a silent daemon ignores still show
// in Commands(). The loop ends when a reply cannot be sent, on EXIT, or when the client closes.
void CFakeIiod::ServeCommands(int fd)
{
    CReader reader(fd);
    std::string line;
    bool open = true;
    while (open && reader.ReadLine(line))
    {
        if (line.empty())
            continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(line);
        }
        if (m_silent)
        {
            StaySilent(fd);
            return;
        }
        const std::vector<std::string> tokens = Split(line);
        const std::string& verb = tokens[0];
        if (verb == "EXIT")
            break;
        if (verb == "WRITE" && tokens.size() >= 4)
        {
            // WRITE <dev> [INPUT|OUTPUT <chn> | DEBUG | BUFFER] <attr> <len>, then len bytes.
            Write write;
            // Attribute and length are always the last two tokens. "WRITE iio:device0 INPUT
            // voltage0 hardwaregain 3" gives ad9361-phy, INPUT, voltage0, hardwaregain and 3
            // bytes. "WRITE ad9361-phy sampling_frequency 9" has four tokens, so direction and
            // channel stay empty.
            write.device = NameOf(tokens[1]);
            if (tokens.size() >= 6 && (tokens[2] == "INPUT" || tokens[2] == "OUTPUT"))
            {
                write.direction = tokens[2];
                write.channel = tokens[3];
            }
            write.attr = tokens[tokens.size() - 2];
            const size_t size = std::stoul(tokens.back());
            std::string value;
            if (!reader.ReadExact(size, value))
                break;
            // The client sends the text with its terminating NUL.
            while (!value.empty() && value.back() == '\0')
                value.pop_back();
            write.value = value;
            int error = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_writes.push_back(write);
                auto found = m_attrErrors.find(write.attr);
                if (found != m_attrErrors.end())
                    error = found->second;
            }
            // The write is recorded even when a scripted error answers it. On success the reply is
            // the byte count as received, NUL included.
            open = SendInteger(fd, error != 0 ? -error : static_cast<long long>(size));
        }
        else if (verb == "WRITEBUF" && tokens.size() >= 3)
        {
            // The 0 reply comes before the payload is read, since the client waits for it before
            // sending. An odd size loses its last byte: 7 bytes keep 3 words.
            const size_t size = std::stoul(tokens[2]);
            std::string data;
            if (!SendInteger(fd, 0) || !reader.ReadExact(size, data))
                break;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lastWritten.assign(size / 2, 0);
                std::memcpy(m_lastWritten.data(), data.data(), (size / 2) * 2);
            }
            open = SendInteger(fd, static_cast<long long>(size));
        }
        else
        {
            open = Handle(fd, line);
        }
    }
}

// The command line is split again here; an unknown verb or one with too few tokens falls through
// to -EINVAL.
bool CFakeIiod::Handle(int fd, const std::string& line)
{
    const std::vector<std::string> tokens = Split(line);
    const std::string& verb = tokens[0];
    if (verb == "PRINT")
    {
        // The length leaves out the line end that follows the description.
        const std::string xml = ContextXml();
        // With an XML of 1000 bytes the reply is "1000\n", the XML, then a final "\n" not counted
        // in the length.
        return SendText(fd, std::to_string(xml.size()) + "\n" + xml + "\n");
    }
    if (verb == "TIMEOUT" || verb == "CLOSE" || verb == "SETTRIG" || verb == "SET")
        return SendInteger(fd, 0);
    // Reading and querying a trigger always answer -ENOENT, whatever the request.
    if (verb == "GETTRIG" || verb == "READ")
        return SendInteger(fd, -ENOENT);
    if (verb == "OPEN" && tokens.size() >= 4)
    {
        Open open;
        open.device = NameOf(tokens[1]);
        open.samples = std::stoul(tokens[2]);
        open.mask = tokens[3];
        open.cyclic = tokens.size() >= 5 && tokens[4] == "CYCLIC";
        std::lock_guard<std::mutex> lock(m_mutex);
        // A scripted open error is answered without recording the open, so Opens() lists only
        // buffers that opened.
        if (m_openError != 0)
            return SendInteger(fd, -m_openError);
        m_opens.push_back(open);
        return SendInteger(fd, 0);
    }
    if (verb == "READBUF" && tokens.size() >= 3)
    {
        // Returns true even if the reply could not be sent; the next read on the connection then
        // ends it.
        ServeRead(fd, NameOf(tokens[1]), std::stoul(tokens[2]));
        return true;
    }
    // ZPRINT, VERSION and anything else: not supported, the client falls back or fails.
    return SendInteger(fd, -EINVAL);
}

// The mask comes from the latest OPEN of the same device, and "00000003" is used when there was
// none. Samples are taken even when an error is answered, so a read that fails still moves the
// position on.
void CFakeIiod::ServeRead(int fd, const std::string& device, size_t bytes)
{
    std::string mask = "00000003";
    std::vector<int16_t> words(bytes / 2, 0);
    int error = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        error = m_readError;
        for (auto open = m_opens.rbegin(); open != m_opens.rend(); ++open)
            if (open->device == device)
            {
                mask = open->mask;
                break;
            }
        if (!m_rxSamples.empty())
            for (auto& word : words)
            {
                // Samples wrap around: with {1,2,3,4} and 12 bytes the words are 1,2,3,4,1,2 and
                // the position ends at 2.
                word = m_rxSamples[m_rxPosition];
                m_rxPosition = (m_rxPosition + 1) % m_rxSamples.size();
            }
    }
    if (error != 0)
    {
        SendInteger(fd, -error);
        return;
    }
    // One chunk: its length, the channel mask once, then the samples.
    std::string reply = std::to_string(bytes) + "\n" + mask + "\n";
    reply.append(reinterpret_cast<const char*>(words.data()), words.size() * 2);
    // An odd byte count gets one zero byte so that the payload is exactly as long as the length
    // line says.
    reply.resize(reply.size() + bytes % 2, '\0');
    SendText(fd, reply);
}
