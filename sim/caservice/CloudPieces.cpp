// Upload bodies opened and download replies built, on the cloud forms, Base64 and the form coding.
#include "CloudPieces.h"

#include "crypto/Base64.h"
#include "sim/caservice/CloudForms.h"
#include "sim/caservice/FormText.h"

#include <json/writer.h>

namespace caservice {

std::optional<UploadedPiece> OpenUploadPiece(std::string_view body)
{
    std::optional<std::string> encoded = OpenCloudForm(body, CloudKey::Y);
    // The body opens with key Y into URL-encoded text, which is decoded and then parsed as a JSON
    // object.
    std::optional<Json::Value> content = encoded ? ParseCloudJson(DecodeFormValue(*encoded)) : std::nullopt;
    if (!content)
        return std::nullopt;
    UploadedPiece piece;
    piece.mobile = MobileOfMember(*content, "userPhone");
    piece.name = ContentText(*content, "fileName");
    if (piece.mobile.empty() || piece.name.empty())
        return std::nullopt;
    piece.begin = ContentNumber(*content, "beginLength");
    // Only a fileStatus of exactly 1 marks the last piece.
    piece.last = ContentNumber(*content, "fileStatus") == 1;
    const std::int64_t pageLength = ContentNumber(*content, "pageLength");
    const Json::Value& pageBody = (*content)["pageBody"];
    const char* begin = nullptr;
    const char* end = nullptr;
    // getString yields the raw byte range of the Base64 text without a copy.
    std::optional<std::string> cipher = pageBody.isString() && pageBody.getString(&begin, &end)
        ? crypto::Base64Decode(std::string_view(begin, static_cast<std::size_t>(end - begin)))
        : std::nullopt;
    // The decoded piece must match pageLength, be whole 8-byte DES blocks and not be empty. A
    // missing pageLength reads as -1 and never matches.
    if (!cipher || static_cast<std::int64_t>(cipher->size()) != pageLength || pageLength % 8 != 0
        || pageLength == 0)
        return std::nullopt;
    piece.cipher = std::move(*cipher);
    return piece;
}

std::string DownloadReplyText(std::int64_t begin, std::string_view slice)
{
    Json::Value reply(Json::objectValue);
    reply["result"] = "1";
    // The numbers go out as text; pageLength is the slice's size, whatever begin is claimed.
    reply["beginLength"] = std::to_string(begin);
    reply["pageLength"] = std::to_string(slice.size());
    reply["pageBody"] = crypto::Base64Encode(slice);
    Json::StreamWriterBuilder builder;
    // Empty indentation gives one-line JSON, which is then URL-encoded as the client expects.
    builder["indentation"] = "";
    return EncodeFormValue(Json::writeString(builder, reply));
}

} // namespace caservice
