// Seeds from the service stand-in: its replies as the programs receive them, and what they carry.
#include "SeedFolder.h"

#include "certs/CertSetUnpack.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/ServiceClientPoster.h"
#include "config/BuiltinSettings.h"
#include "config/ParamConfig.h"
#include "crypto/Base64.h"
#include "crypto/DesEcb.h"
#include "crypto/Hex.h"
#include "net/JsonReply.h"
#include "net/ServiceClient.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/ZipArchive.h"
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace fuzz::seeds {
namespace {

// Account of every cloud request in Cloud(); the cloud fuzz targets use the same number.
constexpr const char* kCloudMobile = "13800138000";

// The cloud transport that keeps every reply it passes on.
class RecordingPoster final : public clouddisk::CloudPoster {
public:
    explicit RecordingPoster(clouddisk::CloudPoster& real)
        : m_real(real)
    {
    }
    // Keeps the reply whatever the result, so Last() is the latest request's reply even after a
    // failure.
    int Post(const std::string& path, std::string_view body, std::string& reply, bool multipart) override
    {
        const int result = m_real.Post(path, body, reply, multipart);
        m_replies.push_back(reply);
        return result;
    }
    // Needs at least one prior Post: back() on an empty vector is undefined.
    const std::string& Last() const { return m_replies.back(); }

private:
    // The wrapped transport must outlive this one.
    clouddisk::CloudPoster& m_real;
    std::vector<std::string> m_replies;
};

class ServiceSeeds {
public:
    explicit ServiceSeeds(const SeedFolder& out)
        : m_out(out)
    {
        m_config = DefaultParamConfig();
        // m_server is declared before m_config, so it is already built when its host and port are
        // read.
        m_config.serverName = m_server.Host();
        m_config.serverPort = std::to_string(m_server.Port());
    }

    bool Write()
    {
        if (!m_server.Running()) {
            std::fprintf(stderr, "fuzz_seeds: caservice did not start\n");
            return false;
        }
        // The first group to fail stops the rest; seeds already written stay.
        return Replies() && CertificateSet() && Vouchers() && Cloud();
    }

private:
    // The reply text of a GET; empty when none came.
    std::string Get(const std::string& path, std::string_view params)
    {
        std::string reply;
        // Only the presence of reply text marks success; the call's return is not consulted.
        m_client.Get(m_config.serverName, m_client.ServerPort(), path, params, reply);
        if (reply.empty())
            std::fprintf(stderr, "fuzz_seeds: no reply from %s\n", path.c_str());
        return reply;
    }

    bool Reply(std::string_view name, const std::string& reply)
    {
        // An empty reply fails instead of writing an empty seed.
        return !reply.empty() && m_out.Write("JsonReply", name, reply);
    }

    bool Replies()
    {
        const std::string params = Get(m_config.paramURL, "");
        // One parameter list text seeds both the reply parser and the config writer.
        return Reply("params.json", params) && m_out.Write("ApplyServerParams", "params.json", params)
            && Reply("ocx-version.json",
                Get(m_config.ocxVersion, "ocxName=OCX&sysEvn=Debian%2012&bowserEvn=firefox&ocxType=2"))
            && Reply("ocx-unknown.json", Get(m_config.ocxVersion, "ocxName=NONE&ocxType=9"))
            && Reply("device-count.json", Get(m_config.devicestat, "deviceId=661234567890&type=1"))
            && Reply(
                "cert-refused.json", Get(m_config.certdown, "identity=91350100MA8T2K4X1Q&downCode=00000000"));
    }

    // The download reply, the archive it carries in Base64, its set files and archives lacking one.
    bool CertificateSet()
    {
        // This download code, unlike the refused one in Replies(), must bring an archive as Base64
        // in resultMsg.
        const std::string reply = Get(m_config.certdown, "identity=91350100MA8T2K4X1Q&downCode=A8K3M9Q2");
        Json::Value root;
        // Each step runs only if the one before gave a value, so every failure ends at the one
        // message below.
        const std::optional<std::string> text
            = net::ParseReply(reply, root) ? net::ReadTextMember(root, "resultMsg") : std::nullopt;
        const std::optional<std::string> archive = text ? crypto::Base64Decode(*text) : std::nullopt;
        if (!archive) {
            std::fprintf(stderr, "fuzz_seeds: no certificate archive in the reply\n");
            return false;
        }
        std::map<std::string, std::string> files;
        // Each unpacked file is kept by name; returning true goes on.
        certs::UnpackCertSet(*archive, [&](const char* name, const std::string& bytes) {
            files[name] = bytes;
            return true;
        });
        // Three entries from the unpacked files, two of them under names whose case differs from
        // the set's.
        const std::optional<std::string> lacking
            = caservice::BuildZip({ { "signcert.cer", files["SignCert.cer"] },
                { "SIGNPRIKEY.KEY", files["SignPriKey.key"] }, { "EncCert.cer", files["EncCert.cer"] } });
        // All four set files must have come out before anything is written.
        return files.size() == 4 && lacking && Reply("cert-download.json", reply)
            && m_out.Write("Base64Decode", "cert-archive.b64", *text)
            && m_out.Write(
                "Base64Decode", "sign-cert-lines.b64", *crypto::Base64EncodeLines(files["SignCert.cer"]))
            && m_out.Write("CertArchive", "cert-set.zip", *archive)
            && m_out.Write("CertArchive", "no-enc-key.zip", *lacking)
            && m_out.Write("X509Reader", "SignCert.cer", files["SignCert.cer"])
            && m_out.Write("X509Reader", "EncCert.cer", files["EncCert.cer"])
            && m_out.Write("X509Reader", "SignCert.b64", crypto::Base64Encode(files["SignCert.cer"]));
    }

    // The voucher list of the demo taxpayer for this month: the reply, its hexadecimal text and the XML in
    // it.
    bool Vouchers()
    {
        char month[16];
        const std::time_t now = std::time(nullptr);
        std::strftime(month, sizeof month, "%Y%m", std::localtime(&now));
        const std::string period(month);
        // The range is day 01 to day 31 of the month, e.g. YYYYMM01 to YYYYMM31, whatever the
        // month's length.
        const std::string reply = Get(m_config.contentURL,
            "identity=91320100MA1XDEMO01&startTime=" + period + "01&endTime=" + period + "31&printType=1");
        Json::Value root;
        const std::optional<std::string> hex
            = net::ParseReply(reply, root) ? net::ReadTextMember(root, "result") : std::nullopt;
        const std::string_view key = setting::kDesKeyY.defaultValue;
        // Hex of DES-ECB ciphertext of Base64 of XML: the layers are undone in that order,
        // stopping at the first that fails.
        const std::optional<std::string> cipher = hex ? crypto::HexDecode(*hex) : std::nullopt;
        const std::optional<std::string> base64 = cipher ? crypto::DesEcbDecrypt(key, *cipher) : std::nullopt;
        const std::optional<std::string> xml = base64 ? crypto::Base64Decode(*base64) : std::nullopt;
        if (!xml) {
            std::fprintf(stderr, "fuzz_seeds: the voucher list did not decode\n");
            return false;
        }
        return Reply("voucher-list.json", reply) && m_out.Write("VoucherList", "voucher-list.hex", *hex)
            && m_out.Write("VoucherList", "voucher-list.xml", *xml);
    }

    // The file list before and after an upload of two pieces, and the download reply of the first piece.
    bool Cloud()
    {
        // Requests pass RecordingPoster and ServiceClientPoster to m_client, so each reply is
        // recorded on its way back.
        clouddisk::ServiceClientPoster real(m_client);
        RecordingPoster poster(real);
        clouddisk::CloudFileList files;
        clouddisk::CloudService cloud(m_config, poster, files);
        clouddisk::FileListBlock block;
        cloud.RequestWholeList(kCloudMobile, block);
        const std::string emptyList = poster.Last();

        const std::string name = "报告 1.pdf";
        std::int64_t length = 0;
        std::int64_t cipher = 0;
        // Two pieces of a 10339-byte file: index 0 with 10239 bytes at offset 0, index 1 with 100
        // bytes at offset 10240; each must return 1, and the list after must hold one entry.
        if (cloud.UploadPiece(kCloudMobile, name, 10339, 0, std::string(10239, 'a'), 0, length, cipher) != 1
            || cloud.UploadPiece(kCloudMobile, name, 10339, 10240, std::string(100, 'b'), 1, length, cipher)
                != 1
            || cloud.RequestWholeList(kCloudMobile, block) != 0 || block.count != 1) {
            std::fprintf(stderr, "fuzz_seeds: the cloud upload failed\n");
            return false;
        }
        const std::string list = poster.Last();
        std::string plain;
        // The list requests filled files; its entry gives the file id to download.
        const std::optional<CYPFile> file = files.FindByName(name);
        // Bytes 0 to 10239, the same range the download fuzz target asks for.
        if (!file || cloud.DownloadPiece(kCloudMobile, file->fileId, 0, 10239, plain) != 1) {
            std::fprintf(stderr, "fuzz_seeds: the cloud download failed\n");
            return false;
        }
        // After DownloadPiece, Last() holds the download reply.
        return m_out.Write("CloudFileList", "empty.txt", emptyList)
            && m_out.Write("CloudFileList", "one-file.txt", list)
            && m_out.Write("CloudDownload", "first-piece.txt", poster.Last());
    }

    const SeedFolder& m_out;
    platform::testsupport::Sandbox m_sandbox;
    caservice::testsupport::CaServiceProcess m_server { m_sandbox.Path("caservice") };
    ParamConfig m_config;
    net::ServiceClient m_client { m_config };
};

} // namespace

bool WriteServiceSeeds(const SeedFolder& out)
{
    ServiceSeeds seeds(out);
    return seeds.Write();
}

} // namespace fuzz::seeds
