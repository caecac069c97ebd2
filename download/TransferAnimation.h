#pragma once
#include <QTimer>
#include <QWidget>

// The band of the transfer window: a sheet that travels, in a loop, from the instrument to the
// computer; during a memory-image read a bar below it shows the blocks read against the blocks
// to read.
class TransferAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TransferAnimation(QWidget *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // toRead 0 hides the bar.
    void setBlocks(int done, int toRead);
    int blocksDone() const { return m_done; }
    int blocksToRead() const { return m_toRead; }
    // The part of the band the bar takes (empty while hidden).
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int filledWidth() const;  // of the bar, in pixels; -1 while hidden

    static constexpr int kFrames = 16;
    QTimer m_timer;
    int m_frame = 0;
    int m_done = 0;
    int m_toRead = 0;
};
