// dfe/dfe_util.h — routines every fiscal-document family shares around the document's
// identity and its XML envelope: the 44-digit access key (built, split, formatted, checked),
// the random numeric code, the special numbers of export, drawback, paper-import and customs
// fields, state, city and country codes, the service-list item, SUFRAMA and address numbers,
// reading the reference attribute of a signed element, lifting a group out of a document
// with its namespace, the hash of the technical responsible's code, and the look-ups of
// municipalities in the shared IBGE table.
//
// The access key: cUF (2), emission "YYMM" (4), issuer CNPJ or CPF (14), model (2), series
// (3), number (9), emission type (1), numeric code (8; or a site digit and a 7-digit code),
// check digit (1, modulo 11).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::foundation {
class TOrvoIBGE;
}

namespace orvo::dfe {

// The signature settings of the security facade (dfe/security/dfe_ssl_base.h).
enum TSSLDgst : uint8_t;
enum TSSLC14NMode : uint8_t;

// ---- Access key ----------------------------------------------------------------------

// The key from its fields. A code of -1 or 0 draws a random code for the number (below -1
// it becomes 0); the document keeps its letters and digits, left-filled with "0" to 14. With
// a site digit (not -1) the code field is that digit and the first 7 digits of the code.
std::string MontarChaveDeAcesso(int cUF, rtl::TDateTime dataEmissao, std::string_view CNPJ, int serie, int numero,
                                int tpEmi, int codigo, int modelo = 55, int digitoSite = -1);
// A random code of `digitos` digits accepted by CodigoNumericoAceito.
int CodigoNumericoAleatorio(int numero, int digitos = 8);
// False when the code equals the document number or one of the trivial codes of its length
// (known for 7 and 8 digits).
bool CodigoNumericoAceito(int codigo, int numero, int digitos = 8);
// The source of random codes: a uniform integer in 0 .. limite - 1. Empty means the
// operating system's cryptographic generator. Returns the source it replaces (tests).
using TSorteioNumerico = std::function<int64_t(int64_t limite)>;
TSorteioNumerico DefinirSorteioNumerico(TSorteioNumerico sorteio);
// A number drawn from that source: 0 .. limite - 1.
int64_t SortearNumero(int64_t limite);

// The key (prefix allowed) has 44 digits, its check digit, a state code, a valid year and
// month and a valid CPF or CNPJ of the issuer.
bool ChaveAcessoValida(std::string_view chave);
// The check digit of the first 43 digits; false when they are not exactly 43 digits.
bool CalcularDigitoDaChave(std::string_view chave, int& digito);
// The text from its first two consecutive digits on ("NFe3524..." gives "3524...").
std::string ChaveSemPrefixo(std::string_view chave);
// The key without prefix in blocks of four characters separated by one blank.
std::string FormatarChaveEmBlocos(std::string_view chave);

// Fields of a key (prefix allowed); integers are 0 when the field is not numeric.
int UFDaChave(std::string_view chave);
std::string ModeloDaChave(std::string_view chave);
int64_t SerieDaChave(std::string_view chave);  // model 59: the device serial (23-31)
int TipoEmissaoDaChave(std::string_view chave);  // 0 for model 59
// The numeric code (model 59: 38-43; 62, 66, 99: 37-43; else 36-43). EConvertError when the
// model field is not numeric.
int CodigoNumericoDaChave(std::string_view chave);
int DigitoDaChave(std::string_view chave);
// The issuer: a CPF (positions 10-20) or a CNPJ (7-20) by model, series and emission type.
std::string CNPJCPFDaChave(std::string_view chave);

// ---- Contingency data key ----------------------------------------------------------------

// The check digit of a contingency data key over its first 35 digits (weights 4329876... from the
// left): 11 minus the weighted sum modulo 11, 0 for a remainder of 0 or 1; 0 when the text holds
// fewer than 35 digits.
int DigitoChaveContingencia(std::string_view chave);
// The value in whole cents, from its four fixed decimals, halves to the even cent.
int64_t CentavosDoValor(rtl::Currency valor);

// ---- Document numbers and special codes ----------------------------------------------

// "999.999.999" of the trimmed number left-filled with zeros to 9 (or cut to its first 9).
std::string MascararNumeroNF(std::string_view numero);
bool NumeroREValido(std::string_view numero);
bool NumeroDrawbackValido(std::string_view numero);
bool NumeroRecopiValido(std::string_view numero);
bool CodigoNVEValido(std::string_view codigo);

// ---- Codes and registrations ---------------------------------------------------------

bool CodigoUFValido(int codigo);
bool SiglaUFValida(std::string_view sigla);  // the states and "EX"
bool CodigoMunicipioValido(int codigo);
// The 7-digit municipality code of a 6-digit one; "Codigo Invalido" when it cannot be made.
std::string CompletarCodigoMunicipio(std::string_view codigo);
// 1 for a listed country, 0 for a code with a valid check digit, -1 otherwise.
int CodigoPaisValido(int codigo);
bool AnoMesValido(std::string_view anoMes);  // "YYMM"
bool ItemListaServicoValido(int item);  // 1401 for item 14.01
// The service item of an item number's digits as "ggss" (four digits at least, group then
// sub-item): a bare item, below 100, gets its first sub-item ("14" is "1401", "702" is "0702").
// Empty when `digitos` is empty, holds anything but digits or more than 18 of them; how long a
// number can still be an item is the caller's to say.
std::string DigitosDoItemDeServico(std::string_view digitos);
bool ModeloNFReferenciadaValido(int modelo, double versao);
bool InscricaoSuframaValida(std::string_view inscricao);
// With `completar`, an address number of one or two digits gets zeros in front ("7" -> "007").
std::string PreencherNumeroEndereco(bool completar, std::string_view numero);

bool CNPJValido(std::string_view cnpj);
bool CPFValido(std::string_view cpf);
bool CNPJouCPFValido(std::string_view documento);
bool InscricaoEstadualValida(std::string_view ie, std::string_view uf);
bool GTINValido(std::string_view gtin);
bool PrefixoGTINValido(std::string_view gtin);

// ---- Municipalities ------------------------------------------------------------------

// The IBGE municipality table the whole program shares, made on first use, names searched
// without regard to case and accents. Each call points its cache file at `pasta` (the
// program folder when empty) under the file name it has ("OrvoIBGE.txt"); the table read
// is kept, so documents do not read the file again.
inline constexpr const char* kArquivoIBGE = "OrvoIBGE.txt";
foundation::TOrvoIBGE& IBGECompartilhado(const std::string& pasta = "");
// The municipality's name and (in UF) its state; both empty when the code's first two digits
// are no state code or the code is not found. A failure of the table (the cache file, or the
// download of a state the file lacks) leaves both empty, or, with DispararExcecao, raises
// EOrvoDFeException with its message.
std::string CidadeEUFPorCodigoIBGE(int codigo, std::string& UF, const std::string& pasta = "",
                                   bool DispararExcecao = false);
// The code of the municipality of that whole name (case and accents ignored) in the state
// (any state when UF is empty); 0 when there is none. The table's own errors are raised.
int CodigoIBGEPorCidadeUF(const std::string& cidade, const std::string& UF, const std::string& pasta = "");

// ---- Time of the document's state ---------------------------------------------------

class TOrvoDFe;
// Now, as the component stamps its documents: the host's local time when its time-zone
// setting detects the system's zone; otherwise (the setting also becomes the process-wide
// one) the current time shifted into the zone of the component's state or of the fixed text.
rtl::TDateTime AgoraNoFusoDoDFe(TOrvoDFe& componente);

// ---- XML and hashing -----------------------------------------------------------------

bool XmlContemAssinatura(std::string_view xml);
// The enveloped-signature skeleton on one line, its digest, signature and certificate left
// empty for the signing back end: canonicalisation C14N 1.0 or exclusive, RSA with SHA-256,
// SHA-512 or (any other digest) SHA-1, the reference "#" + URI (empty when URI is), the
// X509Data element only when asked. The Id texts go verbatim into the Signature and
// SignatureValue start tags (" Id=\"...\"" or nothing).
std::string MontarElementoAssinatura(std::string_view URI, bool comX509, std::string_view idSignature,
                                     TSSLDgst digest, std::string_view idSignatureValue,
                                     TSSLC14NMode canonicalizacao);
// The value of an attribute (default "Id") of the first element of the name (or of the
// first such attribute in the text when no element is given); empty when absent. A value
// without its quotes raises EOrvoDFeException.
std::string LerURIDoElemento(std::string_view xml, std::string_view elemento = "",
                             std::string_view atributo = "Id");
// The element with a namespace declaration: as written when it declares one, otherwise its
// content wrapped in the element with `namespaceUri` as its default namespace; the
// document's declaration in front. Empty when there is no such element.
std::string ExtrairGrupoComNamespace(std::string_view xml, std::string_view elemento, std::string_view namespaceUri);
// Base64 of the SHA-1 digest of the CSRT followed by the access key.
std::string HashCSRTBase64(std::string_view CSRT, std::string_view chave);

}  // namespace orvo::dfe
