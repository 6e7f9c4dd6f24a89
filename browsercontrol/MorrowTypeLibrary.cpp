// The type library MorrowLib compiled into the control: the 27 methods with their DISPIDs and help strings.
#include "MorrowTypeLibrary.h"

#include "platform/com/DispatchEntry.h"

#include <array>

namespace morrow {
namespace {

using com::MakeMethod;

// Each entry binds an ITrGsMonitor member pointer to its dispatch name, DISPID, help text and
// comma-separated parameter names. The 27 DISPIDs run from 8 to 34, one above each method's table
// slot. GetIDsOfNames returns these numbers and Invoke dispatches on them, so renumbering an entry
// changes what a script reaches by that number.
constexpr std::array kMethods {
    MakeMethod<&ITrGsMonitor::EncryptData>(
        "EncryptData", 8, "方法EncryptData", "InData, InFile, InCertPath, TaxID, CertPin"),
    MakeMethod<&ITrGsMonitor::ImportCert>(
        "ImportCert", 9, "方法ImportCert", "EncCert, EncKey, SignCert, SignKey, pin"),
    MakeMethod<&ITrGsMonitor::GetCertInfoEX>("GetCertInfoEX", 10, "方法GetCertInfoEX", "TaxID"),
    MakeMethod<&ITrGsMonitor::GenKeyPair>("GenKeyPair", 11, "方法GenKeyPair", "TaxID, priPIN, nModule"),
    MakeMethod<&ITrGsMonitor::ExportPubKey>("ExportPubKey", 12, "方法ExportPubKey", "TaxID"),
    MakeMethod<&ITrGsMonitor::SignData>("SignData", 13, "方法SignData", "TaxID, AlgID, InData"),
    MakeMethod<&ITrGsMonitor::GetCert>("GetCert", 14, "方法GetCert", "type, TaxID"),
    MakeMethod<&ITrGsMonitor::GetVersion>("GetVersion", 15, "方法GetVersion", ""),
    MakeMethod<&ITrGsMonitor::DeleteCertbyID>("DeleteCertbyID", 16, "方法DeleteCertbyID", "TaxID, pin"),
    MakeMethod<&ITrGsMonitor::CheckPin>("CheckPin", 17, "方法CheckPin", "pin, TaxID"),
    MakeMethod<&ITrGsMonitor::ResetPin>("ResetPin", 18, "方法ResetPin", "pin, TaxID, oldpin, newpin"),
    MakeMethod<&ITrGsMonitor::EncryptData2>(
        "EncryptData2", 19, "方法EncrpytData2", "InData, InFile, InCertPath, TaxID, CredCode, pin"),
    MakeMethod<&ITrGsMonitor::GetCertInfoEX2>("GetCertInfoEX2", 20, "方法GetCertInfoEX2", "TaxID, CredCode"),
    MakeMethod<&ITrGsMonitor::GenKeyPair2>(
        "GenKeyPair2", 21, "方法GenKeyPair2", "TaxID, Credcode2, priPIN, nModule"),
    MakeMethod<&ITrGsMonitor::ExportPubKey2>("ExportPubKey2", 22, "方法ExportPubKey2", "TaxID, CredCode"),
    MakeMethod<&ITrGsMonitor::SignData2>("SignData2", 23, "方法SignData2", "TaxID, CredCode, AlgID, InData"),
    MakeMethod<&ITrGsMonitor::GetCert2>("GetCert2", 24, "方法GetCert2", "type, TaxID, CredCode"),
    MakeMethod<&ITrGsMonitor::DeleteCertbyID2>(
        "DeleteCertbyID2", 25, "方法DeleteCertbyID2", "TaxID, CredCode, pin"),
    MakeMethod<&ITrGsMonitor::CheckPin2>("CheckPin2", 26, "方法CheckPin2", "pin, TaxID, CredCode"),
    MakeMethod<&ITrGsMonitor::ResetPin2>(
        "ResetPin2", 27, "方法ResetPin2", "pin, TaxID, CredCode, oldpin, newpin"),
    MakeMethod<&ITrGsMonitor::GetCertSubject>("GetCertSubject", 28, "方法GetCertSubject", ""),
    MakeMethod<&ITrGsMonitor::SetLogParam>("SetLogParam", 29, "方法SetLogParam", "logPath, logLevel"),
    MakeMethod<&ITrGsMonitor::VerifySignData>(
        "VerifySignData", 30, "方法VerifySignData", "TaxID, AlgID, srcData, SignData"),
    MakeMethod<&ITrGsMonitor::UsbKeyLogin>("UsbKeyLogin", 31, "方法UsbKeyLogin", "TaxID, Passwd"),
    MakeMethod<&ITrGsMonitor::writeData>("writeData", 32, "方法writeData", "DataType, DataContent"),
    MakeMethod<&ITrGsMonitor::readData>("readData", 33, "方法readData", "DataType"),
    MakeMethod<&ITrGsMonitor::CheckUsbKey>("CheckUsbKey", 34, "方法CheckUsbKey", "callBackFunc"),
};

// kITrGsMonitorInfo is defined below, but the header declares it extern, so its address is already
// a constant expression here.
constexpr std::array<const com::InterfaceInfo*, 1> kInterfaces { &kITrGsMonitorInfo };

} // namespace

// The one interface that GetTypeInfo returns for index 0, and the table that both dispatch helpers
// search by name or DISPID.
const com::InterfaceInfo kITrGsMonitorInfo { IID_ITrGsMonitor, "ITrGsMonitor", "ITrGsMonitor 接口",
    kMethods };

// The class entry that RegisterMorrow and UnregisterMorrow pass to the common server registration.
// It holds the CLSID, names, two ProgID texts and the default interface.
const com::ClassInfo kTrGsMonitorClass { CLSID_TrGsMonitor, "TrGsMonitor", "TrGsMonitor Class",
    "Morrow.TrGsMonitor.1", "Morrow.TrGsMonitor", &kITrGsMonitorInfo };

// The library entry registered together with the class; kInterfaces above is its interface list.
const com::TypeLibraryInfo kMorrowLib { LIBID_MorrowLib, "MorrowLib", 1, 0, 1033, "Morrow 1.0 类型库",
    kInterfaces };

} // namespace morrow
