"""Throwaway code-signing certificates for the installer's tests, made with openssl at test time:
a root that the test's Wine prefix is told to trust, another that it is not, publishers' code-signing
certificates under either, and Authenticode signatures made with osslsigncode."""

import hashlib
import secrets
import struct
import subprocess

import pefile

CA_EXTENSIONS = """\
[root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[publisher]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
"""


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


class CodeSigning:
    def __init__(self, folder):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)
        self.extensions = folder / "extensions.cnf"
        self.extensions.write_text(CA_EXTENSIONS)

    def root(self, name):
        """A self-signed root certificate; its files' stem."""
        stem = self.folder / name.replace(" ", "-")
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{stem}.key",
                "-out", f"{stem}.crt", "-days", "2", "-subj", f"/CN={name}",
                "-config", str(self.extensions), "-extensions", "root")
        return stem

    def publisher(self, name, root):
        """A code-signing certificate for a publisher, issued by a root; its files' stem."""
        stem = self.folder / f"{name.replace(' ', '-')}-by-{root.name}"
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{stem}.key",
                "-out", f"{stem}.csr", "-subj", f"/CN={name}")
        openssl("x509", "-req", "-in", f"{stem}.csr", "-CA", f"{root}.crt", "-CAkey",
                f"{root}.key", "-set_serial", str(secrets.randbits(63)),
                "-days", "2", "-out", f"{stem}.crt", "-extfile", str(self.extensions),
                "-extensions", "publisher")
        return stem

    def sign(self, program, publisher):
        """The program signed by a publisher. The signature carries the root as well, so that the
        root's trust decides, not a chain left without its issuer."""
        certificates = self.folder / f"{publisher.name}.chain.pem"
        root = self.folder / (publisher.name.split("-by-", 1)[1] + ".crt")
        certificates.write_bytes(publisher.with_suffix(".crt").read_bytes() + root.read_bytes())
        unsigned = self.folder / "unsigned.exe"
        signed = self.folder / "signed.exe"
        unsigned.write_bytes(program)
        signed.unlink(missing_ok=True)
        subprocess.run(["osslsigncode", "sign", "-certs", str(certificates), "-key",
                        f"{publisher}.key", "-h", "sha256", "-in", str(unsigned), "-out",
                        str(signed)], check=True, stdout=subprocess.DEVNULL)
        return signed.read_bytes()

    def trusted_root_registration(self, root, reg_file):
        """A .reg file that puts a root into the current user's trusted root store, the way the
        system keeps it: a key named after the certificate's SHA-1 thumbprint whose "Blob" holds the
        certificate as a serialized property (CERT_CERT_PROP_ID, 32)."""
        der = subprocess.run(["openssl", "x509", "-in", f"{root}.crt", "-outform", "DER"],
                             check=True, stdout=subprocess.PIPE).stdout
        blob = struct.pack("<III", 32, 1, len(der)) + der
        thumbprint = hashlib.sha1(der).hexdigest().upper()
        lines = ["Windows Registry Editor Version 5.00", "",
                 "[HKEY_CURRENT_USER\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\"
                 f"{thumbprint}]",
                 '"Blob"=hex:' + ",".join(f"{byte:02x}" for byte in blob), ""]
        reg_file.write_text("\r\n".join(lines), encoding="utf-16")
        return reg_file


def altered(program):
    """A copy with one byte of its code changed, its signature left as it was."""
    pe = pefile.PE(data=program)
    code = next(s for s in pe.sections if s.Name.rstrip(b"\0") == b".text")
    changed = bytearray(program)
    changed[code.PointerToRawData + code.SizeOfRawData // 2] ^= 0x01
    return bytes(changed)
