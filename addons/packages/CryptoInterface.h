// Proves that a widget folder or an add-on package comes unchanged from a
// trusted publisher: the manifest's signature against the publisher keys,
// and a file's bytes against the SHA-1 digest its manifest lists.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

#include <string>
#include <vector>

class CryptoInterface
{
public:
    // The publisher keys built into the program.
    CryptoInterface();
    // Another key list, in the same form (Base64 text of a DER X.509
    // SubjectPublicKeyInfo of an RSA key), tried in the given order.
    explicit CryptoInterface(std::vector<std::string> keyList);

    // True when one of the keys accepts the RSA PKCS#1 v1.5 / SHA-1
    // signature over the message bytes. Keys that cannot be read are passed
    // over; a malformed signature is a refusal, never an exception.
    bool VerifySignature(const unsigned char* signature, int length, const std::string& message) const;
    // True when the file's SHA-1 digest, as 40 lower-case hexadecimal digits,
    // equals `expected` exactly. A file that cannot be read does not match.
    static bool VerifyHash(const COrvelFilePath& file, const CAtlStringA& expected);

    const std::vector<std::string>& Keys() const { return keys; }

private:
    std::vector<std::string> keys;
};
