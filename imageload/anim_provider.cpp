/*
 * Records that a frame switch is due and has the image announce a change, unless the policy is
 * Disabled.
 */
#include "imageload/anim_provider.h"

#include "imageload/anim_timer.h"
#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"

namespace orvelImLoad {

AnimProvider::AnimProvider(DisplayFrame* firstFrame, DecodedImage* image)
    : m_firstFrame(firstFrame)
    , m_currentFrame(firstFrame)
    , m_image(image)
{
}

AnimProvider::~AnimProvider()
{
    // The timer keeps plain pointers, so a destroyed provider must not stay in its map.
    ImageRegistry::animTimer()->forget(this);
}

void AnimProvider::requestFrameSwitch()
{
    if (m_policy == Disabled)
        return;
    m_frameSwitchDue = true;
    m_image->notifyAllChanged();
}

} // namespace orvelImLoad
