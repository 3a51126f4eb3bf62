// The picture box (the frame): the core's model, its resizes counted.
#include "headless_picture_box.hpp"

#include "headless_site_impl.hpp"

namespace tarvik::headless::detail {

void HeadlessPictureBox::OnSizeChanged() {
    const HeadlessForm::Impl::ResizeScope counted(site_.Form().counters);
    PictureBoxModel::OnSizeChanged();
}

}  // namespace tarvik::headless::detail
