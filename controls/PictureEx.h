// The animated picture: plays an animated GIF resource.
#pragma once

#include <QLabel>

class QMovie;

class CPictureEx : public QLabel {
public:
    CPictureEx(QWidget* parent, int id);

    // Loads animation `image`; false when the resource is missing or unreadable (nothing is drawn).
    bool Load(int image);
    void Draw();
    void Stop();
    bool IsPlaying() const;
    int FrameCount() const;

private:
    QMovie* m_movie = nullptr;
};
