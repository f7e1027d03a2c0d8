#ifndef ORVEL_IMAGELOAD_ANIM_PROVIDER_H
#define ORVEL_IMAGELOAD_ANIM_PROVIDER_H

class QPainter;

namespace orvelImLoad {

class DecodedImage;
class DisplayFrame;

// Sequences the frames of one animated chain. The animation timer marks a switch as due; the
// switch itself happens when the chain is painted next, so an image nobody paints stops.
class AnimProvider {
public:
    enum Policy { Disabled = 0, LoopOnce = 1, Enabled = 2 };

    AnimProvider(DisplayFrame* firstFrame, DecodedImage* image);
    virtual ~AnimProvider();

    // A provider for the scaled chain that starts at the given frame, or nullptr.
    virtual AnimProvider* cloneForFrames(DisplayFrame* firstFrame) = 0;
    virtual void paint(int dx, int dy, QPainter* painter, int sx, int sy, int sw, int sh) = 0;

    void setPolicy(int policy) { m_policy = policy; }
    int policy() const { return m_policy; }
    // Called by the animation timer when the current frame's delay ran out.
    void requestFrameSwitch();

    DisplayFrame* firstFrame() const { return m_firstFrame; }
    DisplayFrame* currentFrame() const { return m_currentFrame; }
    bool isFrameSwitchDue() const { return m_frameSwitchDue; }

    AnimProvider(const AnimProvider&) = delete;
    AnimProvider& operator=(const AnimProvider&) = delete;

protected:
    DisplayFrame* m_firstFrame;
    DisplayFrame* m_currentFrame;
    DecodedImage* m_image;
    bool m_frameSwitchDue = false;
    int m_policy = Enabled;
};

} // namespace orvelImLoad

#endif
