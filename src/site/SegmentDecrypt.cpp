/*
 * Decrypts one HLS segment with AES-128-CBC through an OpenSSL cipher context, which the
 * unique_ptr frees on every return. The clear text goes to a scratch string and replaces data only
 * after the update and the final padding check both succeed, so on failure data is left as it was.
 */
#include "site/SegmentDecrypt.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace {

struct CipherCleanup {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};

constexpr std::size_t BlockSize = 16;

} // namespace

bool DecryptSegment(std::string* data, const std::array<std::uint8_t, 16>& key,
                    const std::array<std::uint8_t, 16>& iv) {
    // The cap keeps data->size() + BlockSize within int, the type OpenSSL takes for lengths and
    // that written + last are summed in.
    if (data->empty() || data->size() % BlockSize != 0 ||
        data->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - BlockSize)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCleanup> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1)
        return false;
    // One block of room beyond the input, since a decrypt update may write up to a block more than
    // it is given.
    std::string clear(data->size() + BlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(clear.data());
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(data->data()),
                          static_cast<int>(data->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        return false;
    clear.resize(static_cast<std::size_t>(written + last));
    *data = std::move(clear);
    return true;
}
