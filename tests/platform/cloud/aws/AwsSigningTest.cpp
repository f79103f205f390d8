// The SigV4 signature of the requests whose path the client signs itself
// (the dataset paths, whose ids hold a ':'), against signatures made by an
// independent SigV4 implementation for the same requests.
#include <gtest/gtest.h>

#include "platform/cloud/aws/AwsHttp.h"

namespace {

using Platform::Cloud::Aws::HttpRequest;
using Platform::Cloud::Aws::NeedsOwnSigning;
using Platform::Cloud::Aws::SigningKeys;
using Platform::Cloud::Aws::SigV4Headers;

// Signs with fixed keys and a fixed time, which makes the signature reproducible. Without an
// Authorization header the result is empty and the comparison in the test fails.
std::string Authorization(const HttpRequest& request) {
  const SigningKeys keys{"ASIAEXAMPLE", "secret/EXAMPLE+key", "session-token-x"};
  for (const auto& [name, value] : SigV4Headers(request, keys, "20261227T120000Z"))
    if (name == "Authorization") return value;
  return {};
}

// The URLs already hold the ':' as %3A. Signing encodes each segment once more, so
// "us-east-2%3Aabc" enters the signed text as "us-east-2%253Aabc", while the URL itself is sent as
// it stands.
TEST(AwsSigning, DatasetPathsAreSignedWithEachSegmentEncodedTwice) {
  struct Case {
    const char* method;
    const char* url;
    const char* body;
    bool contentType;
    // Covers the method, path, query, body and signed headers together with the keys and time
    // above; a change to one of these needs a newly computed value.
    const char* signature;
    const char* signedHeaders;
  };
  const Case cases[] = {
      {"GET",
       "https://cognito-sync.us-east-2.amazonaws.com/identitypools/us-east-2%3Aabc/identities/us-east-2%3Adef/"
       "datasets/beatlevels/records?lastSyncCount=0&nextToken=a%20b",
       "", false, "1a7fb6843d8230c121511bb78751ac1c3bb3e41cab83abbc945fc8028305fc2c",
       "host;x-amz-date;x-amz-security-token"},
      {"POST", "http://127.0.0.1:5000/identitypools/us-east-2%3Aabc/identities/us-east-2%3Adef/datasets/beatlevels",
       R"({"RecordPatches":[]})", true, "6e2a18bb18940b125dfa603a1df601dd7733b087d4bee1c165da0ad5963e3a05",
       "content-type;host;x-amz-date;x-amz-security-token"},
  };
  for (const auto& c : cases) {
    HttpRequest request;
    request.method = c.method;
    request.url = c.url;
    request.body = c.body;
    request.service = "cognito-sync";
    request.region = "us-east-2";
    // The header joins the signed list just when the request has it, which is why the two
    // signedHeaders texts differ.
    if (c.contentType) request.headers = {{"Content-Type", "application/json"}};
    EXPECT_TRUE(NeedsOwnSigning(request)) << c.url;
    EXPECT_EQ(Authorization(request), std::string("AWS4-HMAC-SHA256 Credential=ASIAEXAMPLE/20261227/us-east-2/"
                                                  "cognito-sync/aws4_request, SignedHeaders=") +
                                          c.signedHeaders + ", Signature=" + c.signature)
        << c.url;
  }
}

// The Lambda path has nothing to encode, so encoding it once or twice gives the same text. The S3
// path does hold %3A and %20, but there the service decides.
TEST(AwsSigning, LibcurlSignsWhatItSignsAlike) {
  HttpRequest request;
  request.service = "lambda";
  request.url = "https://lambda.us-east-2.amazonaws.com/2015-03-31/functions/UserLogin_JS/invocations?Qualifier=PROD";
  EXPECT_FALSE(NeedsOwnSigning(request));
  request.service = "s3";
  request.url = "https://kq.s3.us-east-2.amazonaws.com/levels/us-east-2%3Aid/My%20Level.lvl";
  EXPECT_FALSE(NeedsOwnSigning(request)) << "S3 takes the path encoded once";
}

}  // namespace
