// The animated picture on QMovie.
#include "controls/PictureEx.h"

#include "framework/ControlId.h"
#include "framework/Resources.h"

#include <QMovie>

CPictureEx::CPictureEx(QWidget* parent, int id)
    : QLabel(parent)
{
    framework::SetControlId(this, id);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Drops any previous animation first, so a failed load leaves the label empty instead of showing
// the old one.
bool CPictureEx::Load(int image)
{
    Stop();
    delete m_movie;
    m_movie = nullptr;
    clear();
    const QString file = framework::ResourceFile(image);
    if (file.isEmpty())
        return false;
    // Parented to the label, so the label frees it if Load is never called again.
    auto* movie = new QMovie(file, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    m_movie = movie;
    setMovie(m_movie);
    // Shows the first frame as a still picture; playback waits for Draw.
    m_movie->jumpToFrame(0);
    return true;
}

void CPictureEx::Draw()
{
    if (m_movie)
        m_movie->start();
}

void CPictureEx::Stop()
{
    if (m_movie)
        m_movie->stop();
}

bool CPictureEx::IsPlaying() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

int CPictureEx::FrameCount() const
{
    return m_movie ? m_movie->frameCount() : 0;
}
