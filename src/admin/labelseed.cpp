#include "admin/labelseed.h"

namespace LabelSeed {

// Each key once, with the caption of the first screen that shows it; a key
// shared by several screens ("Product Name", the tax names, "GRR No",
// "MIR No") gives them all one caption once a firm renames it.
QList<QPair<QString, QString>> rows()
{
    return {
        // Login
        {QStringLiteral("User Id"), QStringLiteral("User ID")},
        {QStringLiteral("Password"), QStringLiteral("Password")},
        {QStringLiteral("Login"), QStringLiteral("&Login")},
        {QStringLiteral("Cancel"), QStringLiteral("&Cancel")},
        // Products, bills of materials, production program
        {QStringLiteral("Product Name"), QStringLiteral("Product Name")},
        {QStringLiteral("Products"), QStringLiteral("Products")},
        // Purchase orders and receipts
        {QStringLiteral("Customs Duty"), QStringLiteral("Customs Duty")},
        {QStringLiteral("Excise Duty"), QStringLiteral("Excise Duty")},
        {QStringLiteral("Sales/VAT Tax"), QStringLiteral("CST/VAT Tax")},
        {QStringLiteral("Octroi"), QStringLiteral("Octroi")},
        {QStringLiteral("GRR No"), QStringLiteral("GRR No")},
        // Issues and returns
        {QStringLiteral("MIR No"), QStringLiteral("MIR No")},
        {QStringLiteral("Project Name"), QStringLiteral("Project Name")},
        {QStringLiteral("MRN No"), QStringLiteral("MRN No")},
        // Vendor master
        {QStringLiteral("Name of Vendor"), QStringLiteral("Name of Vendor")},
        {QStringLiteral("Address"), QStringLiteral("Address")},
        {QStringLiteral("City / Town"), QStringLiteral("City / Town")},
        {QStringLiteral("State"), QStringLiteral("State")},
        {QStringLiteral("Zip"), QStringLiteral("Zip")},
        {QStringLiteral("Web Site urL"), QStringLiteral("Web Site URL")},
        {QStringLiteral("Additional info"), QStringLiteral("Additional Info")},
        {QStringLiteral("Country Code"), QStringLiteral("Country Code")},
        {QStringLiteral("Main Phone No"), QStringLiteral("Main Phone No")},
        {QStringLiteral("FAX"), QStringLiteral("FAX")},
        {QStringLiteral("Mobile phone"), QStringLiteral("Mobile Phone")},
        {QStringLiteral("Updated On"), QStringLiteral("Updated on")},
        {QStringLiteral("Save"), QStringLiteral("&Save")},
        {QStringLiteral("Exit"), QStringLiteral("E&xit")},
        {QStringLiteral("Clear"), QStringLiteral("&Clear")},
        {QStringLiteral("Vendor Master"), QStringLiteral("Vendor Master")},
        {QStringLiteral("Phone Numbers"), QStringLiteral("Phone Numbers")},
        {QStringLiteral("Email Id"), QStringLiteral("Email id")},
    };
}

} // namespace LabelSeed
