// The header band that the value-added services views and the cloud pages share.
#pragma once

class QPainter;
class QWidget;
class CMyStatic;

namespace cloudui {

constexpr int kHeaderHeight = 72;
constexpr int kLogoImage = 208;

// The description of the disk and its three highlights, beside the buy page and the login pages.
inline constexpr const char* kDiskDescription
    = "　　安全云盘是为企业量身定做的云端存储服务，除具有普通云盘的存储功能外还设计了严格的加解密机制。安全就"
      "是我们的"
      "品牌，我们的品牌经受得起技术的考验。\n\n云盘亮点：\n1.VelmoraCA证书保障秘钥存储安全。\n2."
      "秘钥因子异地存储有效防止非法盗取。\n3.非经本人授权任何人无法解密云端存储的文件。\n";

// White client area, the 72-pixel band with its line and "感谢您使用VelmoraCA证书！".
void PaintHeader(QPainter& painter, const QWidget& view);
// The logo at (25, 14), 46×46.
CMyStatic* AddLogo(QWidget* view, int id);

} // namespace cloudui
