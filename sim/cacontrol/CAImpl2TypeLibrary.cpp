// The type library compiled into the control: every named entry with its DISPID (entry - 6).
#include "CAImpl2TypeLibrary.h"

#include "platform/com/DispatchEntry.h"

#include <array>

namespace cacontrol {
namespace {

using certs::ICAImpl2;
using com::MakeMethod;

// Each row gives the method name, its DISPID, help text and parameter names; the Unnamed entries
// have no row, leaving the gaps at 33, 34, 36, 37 and 45.
constexpr std::array kMethods {
    MakeMethod<&ICAImpl2::ImportCert>(
        "ImportCert", 12, "method ImportCert", "EncCert, EncKey, SignCert, SignKey, pin"),
    MakeMethod<&ICAImpl2::GetCertInfoEX>("GetCertInfoEX", 13, "method GetCertInfoEX", "TaxID"),
    MakeMethod<&ICAImpl2::GetCert>("GetCert", 14, "method GetCert", "type, TaxID"),
    MakeMethod<&ICAImpl2::GetVersion>("GetVersion", 15, "method GetVersion", ""),
    MakeMethod<&ICAImpl2::DeleteCertbyID>("DeleteCertbyID", 16, "method DeleteCertbyID", "TaxID, pin"),
    MakeMethod<&ICAImpl2::CheckPin>("CheckPin", 17, "method CheckPin", "pin, TaxID"),
    MakeMethod<&ICAImpl2::ResetPin>("ResetPin", 18, "method ResetPin", "pin, TaxID, oldpin, newpin"),
    MakeMethod<&ICAImpl2::SetLogParam>("SetLogParam", 19, "method SetLogParam", "logPath, logLevel"),
    MakeMethod<&ICAImpl2::EncryptData2>(
        "EncryptData2", 20, "method EncryptData2", "InData, InFile, InCertPath, TaxID, CredCode, pin"),
    MakeMethod<&ICAImpl2::GetCertInfoEX2>("GetCertInfoEX2", 21, "method GetCertInfoEX2", "TaxID, CredCode"),
    MakeMethod<&ICAImpl2::GenKeyPair2>(
        "GenKeyPair2", 22, "method GenKeyPair2", "TaxID, Credcode2, priPIN, nModule"),
    MakeMethod<&ICAImpl2::ExportPubKey2>("ExportPubKey2", 23, "method ExportPubKey2", "TaxID, CredCode"),
    MakeMethod<&ICAImpl2::SignData2>("SignData2", 24, "method SignData2", "TaxID, CredCode, AlgID, InData"),
    MakeMethod<&ICAImpl2::GetCert2>("GetCert2", 25, "method GetCert2", "type, TaxID, CredCode"),
    MakeMethod<&ICAImpl2::DeleteCertbyID2>(
        "DeleteCertbyID2", 26, "method DeleteCertbyID2", "TaxID, CredCode, pin"),
    MakeMethod<&ICAImpl2::CheckPin2>("CheckPin2", 27, "method CheckPin2", "pin, TaxID, CredCode"),
    MakeMethod<&ICAImpl2::ResetPin2>(
        "ResetPin2", 28, "method ResetPin2", "pin, TaxID, CredCode, oldpin, newpin"),
    MakeMethod<&ICAImpl2::GetCertSubject>("GetCertSubject", 29, "method GetCertSubject", ""),
    MakeMethod<&ICAImpl2::GenKeyPair>("GenKeyPair", 30, "method GenKeyPair", "TaxID, priPIN, nModule"),
    MakeMethod<&ICAImpl2::ExportPubKey>("ExportPubKey", 31, "method ExportPubKey", "TaxID"),
    MakeMethod<&ICAImpl2::SignData>("SignData", 32, "method SignData", "TaxID, AlgID, InData"),
    MakeMethod<&ICAImpl2::CheckUsbKeyDriver>("CheckUsbKeyDriver", 35, "method CheckUsbKeyDriver", ""),
    MakeMethod<&ICAImpl2::ImportCertbyID>("ImportCertbyID", 38, "method ImportCertbyID",
        "TaxID, flag, SignCert, SignKey, EncCert, EncKey, pin"),
    MakeMethod<&ICAImpl2::QueryUsbKey>("QueryUsbKey", 39, "method QueryUsbKey", "text"),
    MakeMethod<&ICAImpl2::VerifySignData>(
        "VerifySignData", 40, "method VerifySignData", "TaxID, AlgID, srcData, SignData"),
    MakeMethod<&ICAImpl2::UsbKeyLogin>("UsbKeyLogin", 41, "method UsbKeyLogin", "TaxID, Passwd"),
    MakeMethod<&ICAImpl2::writeData>("writeData", 42, "method writeData", "DataType, DataContent"),
    MakeMethod<&ICAImpl2::readData>("readData", 43, "method readData", "DataType"),
    MakeMethod<&ICAImpl2::EncryptData>(
        "EncryptData", 44, "method EncryptData", "InData, InFile, InCertPath, TaxID, CertPin"),
    MakeMethod<&ICAImpl2::GetAllCertInfoEX>("GetAllCertInfoEX", 46, "method GetAllCertInfoEX", "pin, TaxID"),
};

// A single interface, so the type library describes exactly the one dispatch interface of CAImpl2.
constexpr std::array<const com::InterfaceInfo*, 1> kInterfaces { &kICAImpl2Info };

} // namespace

// Declared extern in the header so the CAImpl2 constructor can pass it to DispatchObject; it
// carries the interface ID and the method rows above.
const com::InterfaceInfo kICAImpl2Info { certs::IID_ICAImpl2, "ICAImpl2", "ICAImpl2 interface", kMethods };

// Binds CLSID_CAImpl2 and the class's two program identifiers to kICAImpl2Info as the interface
// the class exposes.
const com::ClassInfo kCAImpl2Class { CLSID_CAImpl2, "CAImpl2", "CAImpl2 Class", certs::kCAControlProgId,
    "Control2.CAImpl2", &kICAImpl2Info };

// Ties LIBID_CAControlLib to kInterfaces, the list that holds only kICAImpl2Info.
const com::TypeLibraryInfo kCAControlLib { LIBID_CAControlLib, "CAControlLib", 1, 0, 0,
    "CAControl 1.0 Type Library", kInterfaces };

} // namespace cacontrol
