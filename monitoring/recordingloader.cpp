#include "recordingloader.h"

#include <QDateTime>
#include <QMutex>

#include <atomic>
#include <chrono>
#include <mutex>

#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "kelthar.h"

namespace
{
// Interface ids of the core: its control bits and signal recorder (members), a new range calculator
// (owned by the caller).
constexpr int kControlBitsId = 0;
// Of the control bits: the scanning synthesizer.
constexpr int kSynthesizerId = 1;
constexpr int kRangeFftId = 5;
constexpr int kRecorderId = 12;
// How long one try for the data lock lasts before the load looks at its cancel flag again.
constexpr int kDataLockTryMs = 100;

template <typename T>
T* Interface(IKelthar* core, int id)
{
    void* out = nullptr;
    if (!core || !core->GetInterface(id, &out))
        return nullptr;
    return static_cast<T*>(out);
}

// What the replay takes over from the live device, read once so that one load sees one set: the
// range calculators' window and averaging, and the level corrections the core applies to the range
// spectrum (the channel's own triple, and the first channel's per-band row of the scanned inputs).
constexpr int kDbmCorrections = 3;
constexpr int kBandCorrections = 8;

constexpr int kSynthesizerRows = 9;

// The scanning synthesizer's state that decides how a block of a scanned input is gathered and which
// harmonic row's correction its levels take.
struct LIVE_SYNTHESIZER
{
    bool valid = false;
    double referenceHz = 0.0;
    bool enabled = false;
    bool flag3 = false;
    bool quasiIq = false;
    bool quasiIqDiff = false;
    bool halfBand = false;
    double minFreq = 0.0;
    double maxFreq = 0.0;
    double startFreq = 0.0;
    double stopFreq = 0.0;
    int groupBlocks = 0;
    double corrAmpl[kSynthesizerRows] = {};
    uint16_t shiftGarm[kSynthesizerRows] = {};
    uint16_t shiftFrac[kSynthesizerRows] = {};
};

struct LIVE_SETTINGS
{
    int window = 0;
    int averaging = 0;
    double dbm[kDbmCorrections] = {};
    double bands[kBandCorrections + 1] = {};  // indexed 1 to 8, as the library does
    LIVE_SYNTHESIZER synthesizer;
};

LIVE_SYNTHESIZER ReadLiveSynthesizer()
{
    LIVE_SYNTHESIZER state;
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    if (!adf)
        return state;
    state.valid = true;
    // The device's initialisation gives the synthesizer the first channel's rate as its reference.
    state.referenceHz = g_DeviceThread.GetSampleRate(0);
    state.enabled = adf->IsEnabled();
    state.flag3 = adf->IsFlag3();
    state.quasiIq = adf->IsQuasiIQ();
    state.quasiIqDiff = adf->IsQuasiIQDiff();
    state.halfBand = adf->IsHalfBandEnable();
    state.minFreq = adf->GetMinFreq();
    state.maxFreq = adf->GetMaxFreq();
    // One read of the pair: the device thread clamps it while this runs.
    adf->GetScanRange(&state.startFreq, &state.stopFreq);
    state.groupBlocks = adf->GetGroupBlocks();
    for (int row = 0; row < kSynthesizerRows; ++row)
    {
        state.corrAmpl[row] = adf->GetCorrAmpl(row);
        state.shiftGarm[row] = adf->GetShiftGarm(row);
        state.shiftFrac[row] = adf->GetShiftFrac(row);
    }
    return state;
}

void ApplySynthesizer(IAdf4350* adf, const LIVE_SYNTHESIZER& state)
{
    if (!adf || !state.valid)
        return;
    if (state.referenceHz > 0.0)
        adf->SetReferenceFreq(state.referenceHz);
    adf->SetEnabled(state.enabled);
    adf->SetFlag3(state.flag3);
    adf->SetQuasiIQ(state.quasiIq);
    adf->SetQuasiIQDiff(state.quasiIqDiff);
    adf->SetHalfBandEnable(state.halfBand);
    adf->SetFreqLimits(state.minFreq, state.maxFreq);
    // The scan block size follows from the range as the live range set it.
    double start = state.startFreq;
    double stop = state.stopFreq;
    adf->ClampScanRange(&start, &stop);
    adf->SetScanRange(start, stop);
    adf->SetGroupBlocks(state.groupBlocks);
    for (int row = 0; row < kSynthesizerRows; ++row)
    {
        adf->SetCorrAmpl(row, state.corrAmpl[row]);
        adf->SetShiftGarm(row, state.shiftGarm[row]);
        adf->SetShiftFrac(row, state.shiftFrac[row]);
    }
}

// False, with nothing read, when the load was cancelled while it waited for the data lock.
bool ReadLiveSettings(IChannel* live, const std::atomic<bool>& cancelled, LIVE_SETTINGS* out)
{
    LIVE_SETTINGS& settings = *out;
    // The device loop holds the data lock for each block and across a connection attempt (up to the
    // transceiver's timeout), and writes these values under it: the load waits for it, a try at a time,
    // so that quitting (which cancels the load and waits for its thread) is never held up by a connection.
    std::unique_lock<QMutex> lock(g_DataMutex, std::defer_lock);
    while (!lock.try_lock_for(std::chrono::milliseconds(kDataLockTryMs)))
    {
        if (cancelled)
            return false;
    }
    if (g_DeviceThread.m_pRangeFft1)
    {
        settings.window = g_DeviceThread.m_pRangeFft1->GetWindow();
        settings.averaging = g_DeviceThread.m_pRangeFft1->GetAveraging();
    }
    for (int k = 0; k < kDbmCorrections; ++k)
        settings.dbm[k] = live->GetDbmCorrection(k);
    if (IChannel* first =
            g_DeviceThread.m_pControlBits ? g_DeviceThread.m_pControlBits->GetChannel(0) : nullptr)
    {
        for (int j = 1; j <= kBandCorrections; ++j)
            settings.bands[j] = first->GetDbmCorrection2(j);
    }
    settings.synthesizer = ReadLiveSynthesizer();
    return true;
}

void ApplyLevelCorrections(IControlBits* controlBits, const LIVE_SETTINGS& settings)
{
    if (IChannel* current = controlBits->GetChannel(-1))
    {
        for (int k = 0; k < kDbmCorrections; ++k)
            current->SetDbmCorrection(k, settings.dbm[k]);
    }
    if (IChannel* first = controlBits->GetChannel(0))
    {
        for (int j = 1; j <= kBandCorrections; ++j)
            first->SetDbmCorrection2(j, settings.bands[j]);
    }
}
}  // namespace

void CRecordingLoader::CoreDeleter::operator()(IKelthar* core) const
{
    delete core;
}

CRecordingLoader::CRecordingLoader() = default;
CRecordingLoader::~CRecordingLoader() = default;

bool CRecordingLoader::Open(const QString& path, double* tuneFreq, int* bandwidthIndex, double* freqBegin,
                            double* freqEnd)
{
    *tuneFreq = 0.0;
    *bandwidthIndex = 0;
    *freqBegin = 0.0;
    *freqEnd = 0.0;
    m_pCore.reset();
    IKelthar* core = nullptr;
    if (!FPGAQueryInterface(&core) || !core)
        return false;
    m_pCore.reset(core);
    ISignalRecorder* recorder = Interface<ISignalRecorder>(core, kRecorderId);
    // The full open reads the first block's header, so the tuning given back is the recording's own.
    if (!recorder ||
        !recorder->OpenRecording(path.toStdWString(), QDateTime::currentMSecsSinceEpoch(), false))
    {
        m_pCore.reset();
        return false;
    }
    *tuneFreq = recorder->GetTuneFreq();
    *bandwidthIndex = recorder->GetBandwidthIndex();
    *freqBegin = recorder->GetFreqBegin();
    *freqEnd = recorder->GetFreqEnd();
    return true;
}

void CRecordingLoader::Load(qint64 timeSeconds)
{
    ISignalRecorder* recorder = Interface<ISignalRecorder>(m_pCore.get(), kRecorderId);
    IControlBits* controlBits = Interface<IControlBits>(m_pCore.get(), kControlBitsId);
    // Two calculators as the live device sets up its pair: the spectrum's with the live averaging,
    // the waterfall's without any, both with the live window and the channel type's rate index.
    std::unique_ptr<ICalcFft> spectrumCalc(Interface<ICalcFft>(m_pCore.get(), kRangeFftId));
    std::unique_ptr<ICalcFft> lineCalc(Interface<ICalcFft>(m_pCore.get(), kRangeFftId));
    IChannel* live = g_DeviceThread.GetChannel(-1);
    // A load cancelled while it waits for the live settings replays nothing.
    LIVE_SETTINGS settings;
    if (recorder && controlBits && spectrumCalc && lineCalc && live &&
        ReadLiveSettings(live, m_bCancelled, &settings))
    {
        // The private core works with a copy of the live channel, its level corrections included, so
        // that a replayed block shows the levels the live one showed.
        controlBits->Reset();
        controlBits->Init();
        controlBits->AddChannel(live->GetType(), live->GetShortName(), live->GetName(),
                                live->GetSampleRate());
        controlBits->SetCurrentChannel(live->GetType());
        ApplyLevelCorrections(controlBits, settings);
        void* synthesizer = nullptr;
        if (controlBits->GetInterface(kSynthesizerId, &synthesizer))
            ApplySynthesizer(static_cast<IAdf4350*>(synthesizer), settings.synthesizer);

        const uint8_t rateIndex = CDeviceThread::RangeRateIndex(live->GetType());
        spectrumCalc->Init(rateIndex);
        spectrumCalc->SetWindow(settings.window);
        spectrumCalc->SetAveraging(settings.averaging);
        lineCalc->Init(rateIndex);
        lineCalc->SetAveraging(0);
        lineCalc->SetWindow(settings.window);

        std::vector<uint8_t> block;
        std::vector<double> out1;
        std::vector<double> out2;
        while (!m_bCancelled && recorder->ReadBlock(block))
        {
            const qint64 blockTime = recorder->GetBlockTime();
            m_pCore->ProcessBlock(block, out1, out2);
            // The spectrum's averaging runs over every block, as it does live.
            spectrumCalc->Calculate(out1, out2);
            lineCalc->Calculate(out1, out2);
            // Block times are milliseconds and archive times seconds: every block of that second shows,
            // the last one stays.
            if (blockTime / 1000 == timeSeconds)
                emit spectrumLoaded(spectrumCalc->GetResult());
            emit waterfallLineLoaded(blockTime, lineCalc->GetResult());
            const qint64 size = recorder->GetFileSize();
            if (size > 0)
                emit progress(static_cast<int>(recorder->GetFilePosition() * 100 / size));
        }
    }
    spectrumCalc.reset();
    lineCalc.reset();
    m_pCore.reset();
    emit progress(100);
}
