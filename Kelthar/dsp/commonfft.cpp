/*
 * Keeps one spectrum engine, the operator's settings and the vectors the results are handed out
 * in. The setters only record a setting and raise m_pending. Each calculation then brings the
 * engine to the settings, resizing it first if a clear is pending and the sizes differ, and runs
 * one transform. The readers copy from the engine's published spectrum and tables on every call. A
 * calculator that runs more engines gets every scheduled code through PassOnPendingReset.
 */
#include "commonfft.h"

#include <algorithm>
#include <cmath>

#include "octavebands.h"
#include "radix2fft.h"

CCommonFft::CCommonFft(IControlBits* controlBits)
    : m_controlBits(controlBits),
      m_engine(controlBits),
      m_fftSize(m_engine.GetFftSize()),
      m_pointCount(m_engine.GetResultSize())
{
}

// Returns the mode in force before the call; the new one reaches the engine at the next
// calculation, with the averaged history cleared.
int CCommonFft::SetAveraging(int mode)
{
    const int previous = m_settings.averaging;
    m_settings.averaging = mode;
    SchedulePendingReset(kClearHistory);
    return previous;
}

int CCommonFft::SetWindow(int type)
{
    const int previous = m_settings.window;
    m_settings.window = type;
    SchedulePendingReset(kKeepHistory);
    return previous;
}

void CCommonFft::SchedulePendingReset(int code)
{
    // A window change after an averaging change must still clear the history.
    m_pending = std::max(m_pending, code);
    // A derived calculator gets the code as scheduled, not the max: m_pending 2 followed by a
    // window change keeps m_pending at 2 and passes on 1.
    PassOnPendingReset(code);
}

// Index -1 rounds the value into the shift and returns the shift, so SetCorrection(2.6, -1) gives
// 3. Any other index writes one entry of the row and returns the row's size. The row only grows in
// GetCorrectionRow, so until then every entry write is dropped.
int CCommonFft::SetCorrection(double value, int index)
{
    if (index == -1)
    {
        // Out of the int range (or NaN) the shift is left as it was.
        const double rounded = std::round(value);
        // Casting a double outside the int range is undefined, so the range is checked first; NaN
        // fails both comparisons.
        if (rounded >= -2147483648.0 && rounded <= 2147483647.0)
        {
            m_correctionShift = static_cast<int>(rounded);
        }
        return m_correctionShift;
    }
    // Negative indexes other than -1, and indexes past the row's end, are ignored.
    if (index >= 0 && static_cast<size_t>(index) < m_correctionRow.size())
    {
        m_correctionRow[static_cast<size_t>(index)] = value;
    }
    return static_cast<int>(m_correctionRow.size());
}

const std::vector<double>& CCommonFft::GetResult()
{
    // Copied on every call, so the result follows the engine's latest published spectrum.
    CopyPublished(m_engine, m_pointCount, m_result);
    return m_result;
}

// With shift 0 the caller gets m_result itself, freshly copied; writes into it last only until the
// next GetResult.
std::vector<double>& CCommonFft::GetCorrectionRow()
{
    if (m_correctionShift == 0)
    {
        GetResult();
        return m_result;
    }
    // resize keeps earlier entries and zero-fills new ones, so values set through SetCorrection
    // survive.
    m_correctionRow.resize(static_cast<size_t>(m_pointCount), 0.0);
    return m_correctionRow;
}

int CCommonFft::GetCorrectionShift()
{
    return m_correctionShift;
}

const std::vector<double>& CCommonFft::GetFreqTable()
{
    // The engine fills its tables for 32768-point spectra only; a table of another length than the
    // result would give points frequencies they do not have, so it is handed out empty (no frequencies).
    const std::vector<double>& table = m_engine.GetFreqTable();
    if (table.size() == static_cast<size_t>(m_pointCount))
    {
        m_freqTable = table;
    }
    else
    {
        m_freqTable.clear();
    }
    return m_freqTable;
}

const std::vector<int>& CCommonFft::GetIntTable()
{
    // Same length rule as the frequency table: a mismatch hands out an empty table.
    const std::vector<int>& table = m_engine.GetIntTable();
    if (table.size() == static_cast<size_t>(m_pointCount))
    {
        m_intTable = table;
    }
    else
    {
        m_intTable.clear();
    }
    return m_intTable;
}

int CCommonFft::GetPointCount()
{
    return m_pointCount;
}

// The engine is not resized here; ApplyOwnPendingReset does that at the next calculation, because
// a clear is scheduled.
void CCommonFft::SetFftSize(int n)
{
    if (!CRadix2Fft::IsValidSize(n))
    {
        return;
    }
    m_fftSize = n;
    // A non-zero rate index keeps the whole centred transform, otherwise the first half: n 8192
    // with rate index 0 keeps 4096 points.
    m_pointCount = m_engine.GetRateIndex() != 0 ? n : n / 2;
    SchedulePendingReset(kClearHistory);
}

int CCommonFft::GetFftSize()
{
    return m_fftSize;
}

int CCommonFft::GetAveraging()
{
    return m_settings.averaging;
}

int CCommonFft::GetWindow()
{
    return m_settings.window;
}

// On maxFreq 0 `out` is left untouched; otherwise the bands are taken from a fresh copy of the
// result.
bool CCommonFft::GetOctaveLevels(bool thirdOctave, double maxFreq, std::vector<OCTAVE_LEVEL>& out)
{
    if (maxFreq == 0.0)
    {
        return false;
    }
    const std::vector<double>& spectrum = GetResult();
    COctaveBands::Levels(thirdOctave ? COctaveBands::ThirdOctaves() : COctaveBands::Octaves(), spectrum,
                         maxFreq, out);
    return true;
}

void CCommonFft::SetEnabled(bool on)
{
    m_enabled = on;
}

int CCommonFft::GetBlockCount()
{
    return m_blockCount;
}

AVERAGE_FILL CCommonFft::GetAverageFill()
{
    // The engine takes a pending averaging at the next calculation: until then its depth is the one in
    // force, and a pending clear leaves nothing averaged.
    const bool history = CSpectrumAverager::KeepsHistory(m_engine.GetAveragingKind());
    AVERAGE_FILL fill;
    // A kind without history always counts as depth 1; otherwise the engine's depth is raised to
    // at least 1.
    fill.depth = history ? std::max(m_engine.GetAveragingDepth(), 1) : 1;
    // While a clear is pending, held keeps the value AVERAGE_FILL gives it. Otherwise, at depth 8,
    // 3 averaged rows give 3 and 12 give 8.
    if (m_pending != kClearHistory)
    {
        fill.held = history ? std::min(m_engine.GetAveragedRows(), fill.depth) : 1;
    }
    return fill;
}

// Mode and rate index go to the engine at once. The sizes are stored only if the engine accepts
// them.
void CCommonFft::Configure(int fftSize, int pointCount, int mode, uint8_t rateIndex)
{
    m_engine.SetMode(mode);
    m_engine.SetRateIndex(rateIndex);
    if (m_engine.SetSize(fftSize, pointCount))
    {
        m_fftSize = fftSize;
        m_pointCount = pointCount;
    }
    // Set outright rather than through SchedulePendingReset, so nothing is passed on to other
    // engines.
    m_pending = kClearHistory;
}

void CCommonFft::ApplyPendingReset(CCfft& engine, const Settings& settings, int& pending)
{
    if (pending == kNoReset)
    {
        return;
    }
    // Window and averaging are both pushed whichever setter scheduled the reset; only the code
    // decides whether history is cleared.
    engine.SetWindowType(settings.window);
    engine.SetAveragingMode(settings.averaging);
    engine.Reset(pending == kClearHistory);
    pending = kNoReset;
}

void CCommonFft::ApplyOwnPendingReset()
{
    // A keep-history reset never changes the size, since only SetFftSize and Configure schedule
    // size changes, both with a clear.
    if (m_pending == kClearHistory &&
        (m_engine.GetFftSize() != m_fftSize || m_engine.GetResultSize() != m_pointCount))
    {
        m_engine.SetSize(m_fftSize, m_pointCount);
    }
    ApplyPendingReset(m_engine, m_settings, m_pending);
}

void CCommonFft::CalculateOnce(const std::vector<double>& i, const std::vector<double>& q)
{
    // While disabled the pending reset stays, and it applies at the first calculation after
    // re-enabling.
    if (!m_enabled)
    {
        return;
    }
    ApplyOwnPendingReset();
    m_engine.SetHoldMode(0);
    m_engine.Transform(i, q);
}

// For example, 4096 points from a 2048-value published spectrum copies 2048 values and fills the
// rest with kFloorDb.
void CCommonFft::CopyPublished(const CCfft& engine, int points, std::vector<double>& out)
{
    const std::vector<double>& published = engine.GetPublished();
    // A negative point count gives an empty vector.
    const size_t n = static_cast<size_t>(std::max(points, 0));
    out.resize(n);
    const size_t copied = std::min(n, published.size());
    std::copy(published.begin(), published.begin() + static_cast<std::ptrdiff_t>(copied), out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(copied), out.end(), CCfft::kFloorDb);
}
