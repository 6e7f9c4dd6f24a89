// Request bodies and reply reading of the cloud disk service.
#include "CloudService.h"

#include "CloudCodec.h"
#include "CloudFileList.h"
#include "CloudPoster.h"
#include "config/ParamConfig.h"
#include "crypto/UrlEncoding.h"
#include "net/JsonReply.h"
#include "platform/Text.h"

#include <json/value.h>

namespace clouddisk {
namespace {

std::string Gbk(std::string_view text)
{
    return platform::Utf8ToGbk(text);
}

// Yields std::nullopt both when the reply fails to parse and when its root is not an object, such
// as an array, so callers can index members without checking the type.
std::optional<Json::Value> ParseObject(std::string_view reply)
{
    Json::Value root;
    if (!net::ParseReply(reply, root) || !root.isObject())
        return std::nullopt;
    return root;
}

// The member is read as text and only its leading integer is kept. This is how "length" and
// "beginLength" are turned into 64-bit numbers.
std::int64_t MemberNumber(const Json::Value& root, const char* name)
{
    return platform::ParseLeadingInteger(net::ReadTextMember(root, name).value_or(""));
}

} // namespace

CloudService::CloudService(const ParamConfig& config, CloudPoster& poster, CloudFileList& files)
    : m_config(config)
    , m_poster(poster)
    , m_files(files)
    , m_keys(LoadCloudKeys())
{
}

int CloudService::PostForResult(const std::string& path, const std::string& body)
{
    std::string reply;
    // The transport's return value is not used. Because the reply is filled only on status 200, an
    // empty reply covers transport errors and every other status alike.
    m_poster.Post(path, body, reply, false);
    if (reply.empty())
        return -1;
    std::optional<Json::Value> root = ParseObject(reply);
    if (!root)
        return -1;
    std::optional<int> code = net::ReadCodeMember(*root, "result");
    // The result is -1 for an empty reply, a non-object reply or a missing "result"; otherwise it
    // is the service's own result code.
    return code.value_or(-1);
}

int CloudService::TariffCheck(std::string_view taxNumbers)
{
    if (taxNumbers.empty())
        return -1;
    // Tax numbers go out as plain GBK text, not enciphered.
    return PostForResult(m_config.yCertService, "comTariff=" + Gbk(taxNumbers));
}

int CloudService::LoginWithKey(std::string_view mobile)
{
    if (mobile.empty())
        return -1;
    return PostForResult(m_config.yCellService, "userIdN=" + NForm(m_keys, mobile));
}

int CloudService::SignUp(std::string_view mobile, std::string_view email, std::string_view tariff)
{
    if (mobile.empty() || email.empty() || tariff.empty())
        return -1;
    return PostForResult(m_config.yRegistURL,
        "userIdY=" + YForm(m_keys, mobile) + "&userIdN=" + NForm(m_keys, mobile)
            + "&emailY=" + YForm(m_keys, email) + "&emailN=" + NForm(m_keys, email)
            + "&comTariff=" + YForm(m_keys, tariff));
}

int CloudService::LoginWithPassword(std::string_view mobile, std::string_view password)
{
    if (mobile.empty() || password.empty())
        return -1;
    // The mobile is sent in both its N-form and its Y-form. The password is sent only as GBK text.
    std::string body = "userIdN=" + NForm(m_keys, mobile) + "&passWord=" + Gbk(password)
        + "&userIdY=" + YForm(m_keys, mobile);
    const int result = PostForResult(m_config.yLoginURL, body);
    // The body holds the password bytes, so it is overwritten once the request is done.
    std::fill(body.begin(), body.end(), '\0');
    return result;
}

int CloudService::PasswordBySms(std::string_view mobile)
{
    if (mobile.empty())
        return -1;
    return PostForResult(
        m_config.yPassPhone, "userIdY=" + YForm(m_keys, mobile) + "&userIdN=" + NForm(m_keys, mobile));
}

int CloudService::PasswordByEmail(std::string_view email)
{
    if (email.empty())
        return -1;
    return PostForResult(
        m_config.yPassMail, "emailY=" + YForm(m_keys, email) + "&emailN=" + NForm(m_keys, email));
}

int CloudService::FileList(std::string_view mobile, int page, int pageSize, FileListBlock& block)
{
    if (mobile.empty() || page < 0 || pageSize < 0)
        return -1;
    // The shared list and the block are reset before anything is sent. After a failed request the
    // list is therefore empty, never stale.
    m_files.Clear();
    block = {};
    Json::Value content(Json::objectValue);
    content["count"] = pageSize;
    content["curPage"] = page;
    content["userIdN"] = NForm(m_keys, mobile);
    std::string reply;
    m_poster.Post(m_config.yFileList, "queryContent=" + ContentParam(m_keys, content), reply, false);
    if (reply.empty())
        return -1;
    std::optional<Json::Value> root = ParseObject(reply);
    // Only an empty reply gives -1. A reply that is not an object, or that has no "failForms"
    // array, still returns 0 with whatever was read up to that point.
    if (!root)
        return 0;
    block.canUse = net::ReadTextMember(*root, "canUse").value_or("");
    block.alreUse = net::ReadTextMember(*root, "alreUse").value_or("");
    m_files.SetSpace(block.canUse, block.alreUse);
    const Json::Value& forms = (*root)["failForms"];
    if (!forms.isArray())
        return 0;
    for (Json::ArrayIndex i = 0; i < forms.size(); ++i) {
        const Json::Value& form = forms[i];
        // An entry with missing members is still added, with empty texts. block.count counts only
        // the entries added by this call.
        CYPFile file;
        file.fileId = net::ReadTextMember(form, "fileid").value_or("");
        file.fileName = net::ReadTextMember(form, "failname").value_or("");
        file.modifyTime = net::ReadTextMember(form, "failupdatetime").value_or("");
        file.size = platform::ParseLeadingInteger(net::ReadTextMember(form, "failsize").value_or(""));
        m_files.Add(file);
        ++block.count;
    }
    return 0;
}

int CloudService::RequestWholeList(std::string_view mobile, FileListBlock& block)
{
    // This asks for page 1 with up to 1024 entries in a single request.
    constexpr int kFirstPage = 1;
    constexpr int kWholeDisk = 1024;
    return FileList(mobile, kFirstPage, kWholeDisk, block);
}

int CloudService::DeleteFile(std::string_view mobile, std::string_view fileId)
{
    if (mobile.empty() || fileId.empty())
        return -1;
    Json::Value content(Json::objectValue);
    content["fileid"] = std::string(fileId);
    content["userIdN"] = NForm(m_keys, mobile);
    return PostForResult(m_config.yFileDel, "deleContent=" + ContentParam(m_keys, content));
}

int CloudService::CheckFileName(std::string_view mobile, std::string_view name)
{
    if (mobile.empty() || name.empty())
        return -1;
    // The file name goes out as plain GBK text, and the mobile only in its N-form.
    return PostForResult(
        m_config.yFileNameChk, "userIdN=" + NForm(m_keys, mobile) + "&fileName=" + Gbk(name));
}

UploadRequest CloudService::PrepareUploadPiece(std::string_view mobile, std::string_view fileName,
    std::int64_t fileSize, std::int64_t beginOffset, std::string_view piece, int status)
{
    UploadRequest request;
    request.fileName = fileName;
    request.beginOffset = beginOffset;
    request.status = status;
    const auto pieceLength = static_cast<std::int64_t>(piece.size());
    // All checks run before any encoding. A piece longer than the whole file is refused. A refused
    // request keeps its name, offset and status but has no body, and its cipherLength is left at
    // its default.
    if (mobile.empty() || fileName.empty() || fileSize <= 0 || beginOffset < 0 || fileSize < pieceLength) {
        request.refused = true;
        return request;
    }
    EncodedPiece encoded = EncodePiece(m_keys, piece);
    request.cipherLength = encoded.cipherLength;
    Json::Value content(Json::objectValue);
    content["userPhone"] = NForm(m_keys, mobile);
    content["fileName"] = request.fileName;
    content["fileSize"] = Json::Int64(fileSize);
    content["beginLength"] = Json::Int64(beginOffset);
    // pageLength is the enciphered length of the piece, not its plain length.
    content["pageLength"] = Json::Int64(encoded.cipherLength);
    content["pageBody"] = std::move(encoded.body);
    content["fileStatus"] = status;
    // The program's text is UTF-8 already, so the JSON text is URL-encoded as it stands; the result is ASCII.
    request.body = YForm(m_keys, crypto::UrlEncode(CompactJson(content), true));
    return request;
}

int CloudService::SendUploadPiece(const UploadRequest& request, std::int64_t& serviceLength)
{
    if (request.refused)
        return -1;
    std::string reply;
    // This is the only request sent with multipart set.
    m_poster.Post(m_config.yFileUpload, request.body, reply, true);
    if (reply.empty())
        return -1;
    std::optional<Json::Value> root = ParseObject(reply);
    if (!root)
        return -1;
    // serviceLength is written whenever the reply parses, even when "result" then reports a
    // failure.
    serviceLength = MemberNumber(*root, "length");
    return net::ReadCodeMember(*root, "result").value_or(-1);
}

int CloudService::UploadPiece(std::string_view mobile, std::string_view fileName, std::int64_t fileSize,
    std::int64_t beginOffset, std::string_view piece, int status, std::int64_t& serviceLength,
    std::int64_t& cipherLength)
{
    const UploadRequest request = PrepareUploadPiece(mobile, fileName, fileSize, beginOffset, piece, status);
    // On refusal the caller's cipherLength is left untouched, and SendUploadPiece returns -1.
    if (!request.refused)
        cipherLength = request.cipherLength;
    return SendUploadPiece(request, serviceLength);
}

int CloudService::DownloadPiece(std::string_view mobile, std::string_view fileId, std::int64_t begin,
    std::int64_t end, std::string& plain)
{
    // Returns 1 on success and -1 otherwise. `plain` is assigned only on success.
    if (mobile.empty() || fileId.empty())
        return -1;
    Json::Value content(Json::objectValue);
    content["beginLength"] = Json::Int64(begin);
    content["endLength"] = Json::Int64(end);
    content["fileid"] = std::string(fileId);
    content["userIdN"] = NForm(m_keys, mobile);
    std::string reply;
    m_poster.Post(m_config.yFileDown, "downContent=" + ContentParam(m_keys, content), reply, false);
    if (reply.empty())
        return -1;
    // Unlike the other replies, this one is URL-decoded before it is parsed.
    std::optional<Json::Value> root = ParseObject(crypto::UrlDecode(reply));
    if (!root || !root->isMember("beginLength") || !root->isMember("pageLength")
        || !root->isMember("pageBody"))
        return -1;
    // Offsets are compared as 64-bit numbers so that files beyond 2 GiB can finish.
    if (MemberNumber(*root, "beginLength") != begin)
        return -1;
    std::optional<std::string> body = net::ReadTextMember(*root, "pageBody");
    // A missing or non-text pageBody gives no decoded bytes, and the check below then fails.
    std::optional<std::string> decoded = body ? DecodePiece(m_keys, *body) : std::nullopt;
    // The slice asked for enciphers exactly this piece: its plain bytes and 1 to 8 bytes of padding.
    const std::int64_t slice = end - begin + 1;
    if (!decoded || static_cast<std::int64_t>(decoded->size()) >= slice
        || static_cast<std::int64_t>(decoded->size()) < slice - 8)
        return -1;
    plain = std::move(*decoded);
    return 1;
}

} // namespace clouddisk
