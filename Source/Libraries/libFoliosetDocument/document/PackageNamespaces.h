// The namespace URIs and fixed identifiers that package manifests and
// metadata declare and read. Every writer and reader takes them from here.
#pragma once

namespace PackageNamespaces {

// IMS Content Packaging 1.1 binding and its SCORM 2004 (CAM 1.3) extension.
constexpr char kImsContentPackaging[] = "http://www.imsglobal.org/xsd/imscp_v1p1";
constexpr char kAdlContentPackaging[] = "http://www.adlnet.org/xsd/adlcp_v1p3";
// IEEE LOM XML binding.
constexpr char kLom[] = "http://ltsc.ieee.org/xsd/LOM";
// The metadata-object identifier that SCORM CAM 1.3 defines.
constexpr char kScormMetadataObject[] = "http://www.adlnet.org/metadata/MDO_01";

// Our own vocabularies.
constexpr char kFoliosetDocument[] = "http://www.orveltech.com/xmlns/folioset/document";
constexpr char kFoliosetGallery[] = "http://www.orveltech.com/xmlns/folioset/gallery";
// Names the response-system requirement of documents with question pages.
constexpr char kResponseSystemCore[] = "http://www.orveltech.com/xmlns/tallix/core";
// Base of the fresh identifier every metadata file gets.
constexpr char kRandomIdPattern[] = "http://www.example.com/randomid?id=%s";

} // namespace PackageNamespaces
