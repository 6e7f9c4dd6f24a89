// Helpers of the handlers' shared context.
#include "ServiceContext.h"

namespace caservice {

// Copies text piece by piece, putting baseUrl in place of each "{base}": with baseUrl B,
// "{base}/a{base}" becomes "B/aB". Text without the placeholder comes back unchanged.
std::string ServiceContext::Expand(std::string_view text) const
{
    static constexpr std::string_view kBase = "{base}";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kBase); at != std::string_view::npos; at = text.find(kBase, from)) {
        out.append(text.substr(from, at - from)).append(baseUrl);
        from = at + kBase.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string ServiceContext::OwnHost() const
{
    static constexpr std::string_view kScheme = "http://";
    return baseUrl.starts_with(kScheme) ? baseUrl.substr(kScheme.size()) : std::string();
}

std::string ServiceContext::FilesDir() const
{
    return dataDir + "/files";
}

} // namespace caservice
