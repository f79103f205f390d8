// The error names the embedded cloud answers with: the ones the real
// services use, so callers handle both providers alike.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/cloud/CloudResult.h"
#include "platform/cloud/local/AttributeValues.h"

namespace Platform::Cloud::Local::Errors {

inline constexpr const char* validation = "ValidationException";
inline constexpr const char* conditionFailed = "ConditionalCheckFailedException";
inline constexpr const char* transactionCanceled = "TransactionCanceledException";
inline constexpr const char* accessDenied = "AccessDeniedException";
inline constexpr const char* storageAccessDenied = "AccessDenied";
inline constexpr const char* notAuthorized = "NotAuthorizedException";
inline constexpr const char* resourceNotFound = "ResourceNotFoundException";
inline constexpr const char* noSuchKey = "NoSuchKey";
inline constexpr const char* conflict = "ResourceConflictException";
inline constexpr const char* tooLarge = "EntityTooLarge";
inline constexpr const char* internal = "InternalServerError";

}  // namespace Platform::Cloud::Local::Errors

namespace Platform::Cloud::Local {

// A request refused or failed with one of the names above.
class CloudFailure : public std::runtime_error {
public:
  CloudFailure(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}
  const std::string& Code() const { return code_; }

private:
  std::string code_;
};

// Runs the work and turns whatever it throws into the service's answer.
template <class Value, class Work>
CloudResult<Value> Serve(Work&& work) {
  try {
    return CloudResult<Value>::Success(work());
  } catch (const CloudFailure& failure) {
    return CloudResult<Value>::Failure(failure.Code(), failure.what());
  } catch (const ValidationError& invalid) {
    return CloudResult<Value>::Failure(Errors::validation, invalid.what());
  } catch (const std::exception& fault) {
    return CloudResult<Value>::Failure(Errors::internal, fault.what());
  }
}

}  // namespace Platform::Cloud::Local
