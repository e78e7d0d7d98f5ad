#pragma once
// The shell's pictures, drawn rather than shipped: status icons of the tests, group icons of
// the tree, family icons of the Test menu, the start image and the about picture.

#include <QIcon>
#include <QPixmap>

namespace shell {

// Tree images: 0..3 the status icons (done/not done, in/outside the battery), 5..9 the groups.
QIcon treeIcon(int image);
// Test menu images 0..10, one per family.
QIcon familyIcon(int image);
QPixmap startPicture(const QSize& size);
QPixmap aboutPicture(const QSize& size);

}  // namespace shell
