#pragma once

// The welcome question of the first start, asked once the first company and its settings are
// saved: "HOŞGELDİNİZ.!" offers the free usage-training video; Yes opens its page in the browser,
// No says where the video is found later.

#include <QString>

namespace core {

// The page of the training videos.
QString trainingVideoAddress();

void askWelcomeQuestion();

} // namespace core
