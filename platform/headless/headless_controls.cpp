// The picture box (the frame): the core's model, its resizes counted.
#include "headless_internal.hpp"

namespace tarvik::headless::detail {

void HeadlessPictureBox::OnSizeChanged() {
    const FormState::ResizeScope counted(site_.Form().counters);
    PictureBoxModel::OnSizeChanged();
}

}  // namespace tarvik::headless::detail
