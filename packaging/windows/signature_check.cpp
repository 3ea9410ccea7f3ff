// The installer's check of a program it downloaded, before it runs it: the file must carry a valid
// Authenticode signature whose chain ends in a root the machine trusts, and its signer must be the
// expected publisher.
//
//   signature_check.exe <file> <expected signer's common name>
//
// Ends with 0 when both hold, 2 when the signer is another, 1 for wrong arguments, and otherwise
// with the reason the signature was refused (an HRESULT, such as TRUST_E_NOSIGNATURE). Built by
// build-installer.sh and carried inside the installer; it shows nothing, so it is a GUI program.
#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cwchar>

namespace {

constexpr int kOtherSigner = 2;
constexpr int kWrongArguments = 1;

// A trust provider answers for the whole chain, but not every one refuses a chain that ends
// without a trusted root (Wine's lets an unknown or missing root through): the chain it built is
// read as well. Revocation that could not be checked is left to the provider's policy.
constexpr DWORD kUntrustedChain = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN |
                                  CERT_TRUST_IS_NOT_SIGNATURE_VALID | CERT_TRUST_IS_REVOKED |
                                  CERT_TRUST_IS_CYCLIC | CERT_TRUST_IS_EXPLICIT_DISTRUST;

// The leaf signer's common name, from the state WinVerifyTrust kept, so that the certificate whose
// chain was checked is the one whose name is read. False when there is none.
bool signer_name(HANDLE state, wchar_t* name, DWORD size, DWORD* chain_status) {
  CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
  if (provider == nullptr) return false;
  CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
  if (signer == nullptr || signer->pChainContext == nullptr) return false;
  *chain_status = signer->pChainContext->TrustStatus.dwErrorStatus;
  CRYPT_PROVIDER_CERT* leaf = WTHelperGetProvCertFromChain(signer, 0);
  if (leaf == nullptr || leaf->pCert == nullptr) return false;
  char common_name_oid[] = szOID_COMMON_NAME;
  return CertGetNameStringW(leaf->pCert, CERT_NAME_ATTR_TYPE, 0, common_name_oid, name, size) > 1;
}

int check(const wchar_t* path, const wchar_t* expected_signer) {
  WINTRUST_FILE_INFO file{};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path;
  WINTRUST_DATA trust{};
  trust.cbStruct = sizeof trust;
  trust.dwUIChoice = WTD_UI_NONE;
  trust.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
  trust.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
  trust.dwUnionChoice = WTD_CHOICE_FILE;
  trust.pFile = &file;
  trust.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  // INVALID_HANDLE_VALUE as the window: there is no user to ask.
  const auto no_user = static_cast<HWND>(INVALID_HANDLE_VALUE);

  LONG result = WinVerifyTrust(no_user, &action, &trust);
  wchar_t name[256] = L"";
  if (result == ERROR_SUCCESS) {
    DWORD chain_status = 0;
    if (!signer_name(trust.hWVTStateData, name, 256, &chain_status)) {
      result = TRUST_E_NOSIGNATURE;
    } else if ((chain_status & CERT_TRUST_IS_PARTIAL_CHAIN) != 0) {
      result = CERT_E_CHAINING;
    } else if ((chain_status & kUntrustedChain) != 0) {
      result = CERT_E_UNTRUSTEDROOT;
    }
  }
  trust.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(no_user, &action, &trust);

  if (result != ERROR_SUCCESS) return static_cast<int>(result);
  return std::wcscmp(name, expected_signer) == 0 ? 0 : kOtherSigner;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count != 3 || arguments[2][0] == L'\0') return kWrongArguments;
  const int status = check(arguments[1], arguments[2]);
  LocalFree(arguments);
  return status;
}
