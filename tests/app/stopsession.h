#pragma once

#include <QByteArray>

// What the stop-signal session (stop_session.cpp) and its tests agree on.

// The band receiver is tuned this far above where the first start puts it.
constexpr double kTuneStepMHz = 20.0;

// The analyser memory the session leaves unsaved: three pages, each byte telling its place.
inline QByteArray StopSessionMemoryImage()
{
    QByteArray image(3 * 512, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7 + 3);
    return image;
}
