#include "qname.h"

namespace Tallix {

namespace {

const unsigned short* Units(const XMLCh* text)
{
    return AsUnits(text);
}

bool Same(const StringBuffer& value, const XMLCh* text)
{
    return value == Units(text); // a null text counts as empty
}

} // namespace

QName::QName() {}

void QName::Split(const unsigned short* name)
{
    QualifiedName = StringBuffer(name);
    const int colon = QualifiedName.indexOf(static_cast<UChar>(':'));
    if (colon < 0) {
        LocalName = QualifiedName;
        Prefix = StringBuffer();
        return;
    }
    Prefix = StringBuffer(QualifiedName.tempSubString(0, colon));
    LocalName = StringBuffer(QualifiedName.tempSubString(colon + 1));
}

QName::QName(const unsigned short* name, const unsigned short* namespaceUri)
{
    Split(name);
    if (namespaceUri)
        NamespaceUri = StringBuffer(namespaceUri);
}

QName::QName(const unsigned short* name, const unsigned short* prefix, const unsigned short* namespaceUri)
{
    Split(name);
    if (!IsEmptyString(prefix) && QualifiedName.indexOf(static_cast<UChar>(':')) < 0) {
        Prefix = StringBuffer(prefix);
        QualifiedName = Prefix + StringBuffer(":") + LocalName;
    }
    if (!IsEmptyString(namespaceUri))
        NamespaceUri = StringBuffer(namespaceUri);
}

QName::QName(const unsigned short* name, const XPathVariables& table)
{
    Split(name);
    NamespaceUri = StringBuffer(table[Prefix]);
}

QName::QName(const unsigned short* name, const unsigned short* namespaceUri, const XPathVariables& table)
{
    Split(name);
    if (IsEmptyString(namespaceUri))
        return;
    NamespaceUri = StringBuffer(namespaceUri);
    if (QualifiedName.indexOf(static_cast<UChar>(':')) >= 0)
        return;
    Prefix = table.GetKey(namespaceUri);
    if (Prefix.length() > 0)
        QualifiedName = Prefix + StringBuffer(":") + LocalName;
}

QName::QName(const xercesc::DOMNode* node)
{
    if (!node)
        return;
    LocalName = StringBuffer(Units(node->getLocalName()));
    Prefix = StringBuffer(Units(node->getPrefix()));
    NamespaceUri = StringBuffer(Units(node->getNamespaceURI()));
    if (Prefix.length() > 0) {
        QualifiedName = Prefix + StringBuffer(":") + LocalName;
    } else if (NamespaceUri.length() == 0) {
        // Nodes made without namespace support have only a node name.
        QualifiedName = StringBuffer(Units(node->getNodeName()));
        if (LocalName.length() == 0)
            LocalName = QualifiedName;
    } else {
        QualifiedName = LocalName;
    }
}

bool QName::operator==(const QName& other) const
{
    if (NamespaceUri.length() > 0 && other.NamespaceUri.length() > 0)
        return LocalName == other.LocalName && NamespaceUri == other.NamespaceUri;
    return QualifiedName == other.QualifiedName;
}

bool QName::operator!=(const QName& other) const
{
    return !(*this == other);
}

bool QName::operator==(const xercesc::DOMNode* node) const
{
    if (!node)
        return false;
    if (NamespaceUri.length() > 0)
        return Same(LocalName, node->getLocalName()) && Same(NamespaceUri, node->getNamespaceURI());
    if (Prefix.length() > 0)
        return Same(LocalName, node->getLocalName()) && Same(Prefix, node->getPrefix());
    const XMLCh* uri = node->getNamespaceURI();
    return (!uri || node->isDefaultNamespace(uri)) && Same(LocalName, node->getLocalName());
}

bool QName::operator!=(const xercesc::DOMNode* node) const
{
    if (!node)
        return true;
    if (NamespaceUri.length() > 0)
        return !Same(LocalName, node->getLocalName()) || !Same(NamespaceUri, node->getNamespaceURI());
    return !Same(QualifiedName, node->getNodeName());
}

} // namespace Tallix
