// nfe/xml/nfe_xml_reader.cpp — the reader's frame: the entry LerXml, the document root and
// the processed file's protocol, the dispatch over the groups of infNFe, the authorised
// parties, the NFC-e supplement, the authorised application's signature, and the field
// helpers every group reader uses.
#include "nfe/xml/nfe_xml_reader.h"

#include <stdexcept>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe {

using dfe::TOrvoTipoCampo;

TNFeXmlReader::TNFeXmlReader(TNFe* AOwner) : NFe(AOwner) { FSoLeitura = true; }

// ---- Field helpers ---------------------------------------------------------------------

TNFeXmlReader::TNode TNFeXmlReader::Filho(TNode ANode, std::string_view Nome) {
  return ANode ? ANode->Childrens().Find(Nome) : nullptr;
}

TNFeXmlReader::TNode TNFeXmlReader::FilhoAnyNs(TNode ANode, std::string_view Nome) {
  return ANode ? ANode->Childrens().FindAnyNs(Nome) : nullptr;
}

std::string TNFeXmlReader::Texto(TNode ANode, std::string_view Nome) {
  return rtl::VarToStr(ObterConteudo(Filho(ANode, Nome), TOrvoTipoCampo::tcStr));
}

// The parser has already turned the references into characters; a name whose ampersand was
// escaped twice in the file still holds one, and is decoded once more. The text stays UTF-8
// all the way, so characters beyond the Windows code page are kept.
std::string TNFeXmlReader::Nome(TNode ANode, std::string_view NomeDoCampo) {
  return foundation::TraduzirEntidadesXml(Texto(ANode, NomeDoCampo), true, true);
}

// A field holding text that is not a value of its type stops the read, naming the field in its
// group and the text found; only an empty or missing field reads as the empty value.
using CamposDaNFe = dfe::TCamposEstritos<EOrvoNFeException>;

void TNFeXmlReader::CampoInvalido(TNode ANode, std::string_view Nome, TNode ACampo) {
  CamposDaNFe::Invalido(ANode, Nome, ACampo);
}

int TNFeXmlReader::InteiroDoCampo(TNode ANode, std::string_view Nome, TNode ACampo) {
  return CamposDaNFe::Inteiro(ANode, Nome, ACampo);
}

double TNFeXmlReader::DecimalDoCampo(TNode ANode, std::string_view Nome, TNode ACampo, TOrvoTipoCampo Tipo) {
  return CamposDaNFe::DecimalXml(ANode, Nome, ACampo, rtl::VarToDouble(ObterConteudo(ACampo, Tipo)));
}

int TNFeXmlReader::Inteiro(TNode ANode, std::string_view Nome) { return InteiroDoCampo(ANode, Nome, Filho(ANode, Nome)); }

int TNFeXmlReader::Cep(TNode ANode, std::string_view Nome) { return CamposDaNFe::Cep(ANode, Nome, Filho(ANode, Nome)); }

double TNFeXmlReader::Decimal(TNode ANode, std::string_view Nome) {
  return DecimalDoCampo(ANode, Nome, Filho(ANode, Nome), TOrvoTipoCampo::tcDe2);
}

rtl::TDateTime TNFeXmlReader::Data(TNode ANode, std::string_view Nome) {
  TNode campo = Filho(ANode, Nome);
  return CamposDaNFe::DataHora(ANode, Nome, campo,
                               [&] { return rtl::VarToDateTime(ObterConteudo(campo, TOrvoTipoCampo::tcDatHor)); });
}

std::string TNFeXmlReader::Fuso(TNode ANode, std::string_view Nome) {
  return foundation::FusoHorarioDoTexto(Texto(ANode, Nome));
}

rtl::TDateTime TNFeXmlReader::Hora(TNode ANode, std::string_view Nome) {
  TNode campo = Filho(ANode, Nome);
  return CamposDaNFe::DataHora(ANode, Nome, campo,
                               [&] { return rtl::VarToDateTime(ObterConteudo(campo, TOrvoTipoCampo::tcHor)); });
}

double TNFeXmlReader::Versao() const { return NFe->infNFe.Versao; }

// ---- Frame -----------------------------------------------------------------------------

bool TNFeXmlReader::LerXml() {
  if (!NFe) throw std::runtime_error("Destino não informado, informe a classe [TNFe] de destino.");
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml da Nfe não carregado.");

  // The parser gets the text's own UTF-8 bytes, so no character is lost to a code page.
  AnalisarArquivo();

  TNode documento = Document().Root();
  const std::string raiz = documento->Name();
  TNode processado = nullptr;
  if (raiz == "nfeProc" || raiz == "procNFe") {
    processado = documento;
    documento = Filho(documento, "NFe");
    if (!documento) {
      LerProtNFe(Filho(processado, "protNFe"));
      return true;
    }
  }

  TNode infNFe = Filho(documento, "infNFe");
  if (!infNFe) throw std::runtime_error("Arquivo xml incorreto.");

  const dfe::TOrvoXmlAttribute* id = infNFe->Attributes().GetItem("Id");
  if (!id) throw std::runtime_error("Não encontrei o atributo: Id");
  NFe->infNFe.ID = dfe::ConteudoDoAtributo(id);
  const dfe::TOrvoXmlAttribute* versao = infNFe->Attributes().GetItem("versao");
  if (!versao) throw std::runtime_error("Não encontrei o atributo: versao");
  NFe->infNFe.Versao = CamposDaNFe::AtributoDecimal(infNFe, "versao", dfe::ConteudoDoAtributo(versao));
  if (processado) {
    // A protocol about another key is not this document's: the document reads as one without
    // protocol, so no form prints another note's authorisation as its own.
    TNode protocolo = Filho(processado, "protNFe");
    if (dfe::ChaveDoDocumento(Texto(FilhoAnyNs(protocolo, "infProt"), "chNFe"), NFe->infNFe.ID)) LerProtNFe(protocolo);
  }
  NFe->procNFe.CanceladaNoArquivo = processado && CancelamentoNoArquivo(processado);

  LerInfNFe(infNFe);
  LerInfNFeSupl(Filho(documento, "infNFeSupl"));
  // The layout places infPAA at the end of infNFe; older files carry it beside infNFe.
  TNode paa = Filho(infNFe, "infPAA");
  LerInfPAA(paa ? paa : Filho(documento, "infPAA"));
  dfe::LerAssinaturaXml(Filho(documento, "Signature"), NFe->signature);
  return true;
}

void TNFeXmlReader::LerProtNFe(TNode ANode) {
  TNode infProt = FilhoAnyNs(ANode, "infProt");
  if (!infProt) return;
  TProcNFe& proc = NFe->procNFe;
  const dfe::TOrvoXmlAttribute* id = infProt->Attributes().GetItem("Id");
  proc.IdProt = id ? dfe::ConteudoDoAtributo(id) : std::string();
  proc.tpAmb = Codigo(infProt, "tpAmb", dfe::CodigoParaTipoAmbiente);
  proc.verAplic = Texto(infProt, "verAplic");
  proc.chNFe = Texto(infProt, "chNFe");
  proc.dhRecbto = Data(infProt, "dhRecbto");
  proc.dhRecbtoFuso = Fuso(infProt, "dhRecbto");
  proc.nProt = Texto(infProt, "nProt");
  proc.digVal = Texto(infProt, "digVal");
  proc.cStat = Inteiro(infProt, "cStat");
  proc.xMotivo = Texto(infProt, "xMotivo");
  proc.cMsg = Inteiro(infProt, "cMsg");
  proc.xMsg = Texto(infProt, "xMsg");
}

bool TNFeXmlReader::CancelamentoNoArquivo(TNode AProcessado) {
  return dfe::CancelamentoNoProcessado(AProcessado, "retEvento", "", "chNFe", NFe->infNFe.ID);
}

void TNFeXmlReader::LerInfNFe(TNode ANode) {
  LerIde(Filho(ANode, "ide"));
  LerEmit(Filho(ANode, "emit"));
  LerAvulsa(Filho(ANode, "avulsa"));
  LerDest(Filho(ANode, "dest"));
  LerRetirada(Filho(ANode, "retirada"));
  LerEntrega(Filho(ANode, "entrega"));

  for (TNode aut : ANode->Childrens().FindAll("autXML")) NFe->autXML.New()->CNPJCPF = ObterCNPJCPF(aut);

  for (TNode det : ANode->Childrens().FindAll("det")) LerDet(det);

  LerTotal(Filho(ANode, "total"));
  LerTransp(Filho(ANode, "transp"));
  LerCobrPag(ANode);
  LerInfIntermed(Filho(ANode, "infIntermed"));
  LerInfAdic(Filho(ANode, "infAdic"));
  LerExporta(Filho(ANode, "exporta"));
  LerCompra(Filho(ANode, "compra"));
  LerCana(Filho(ANode, "cana"));
  LerInfRespTec(Filho(ANode, "infRespTec"));
  LerAgropecuario(Filho(ANode, "agropecuario"));
}

void TNFeXmlReader::LerInfNFeSupl(TNode ANode) {
  if (!ANode) return;
  // Markers written as literal text inside the content lose their first occurrence each;
  // a real CDATA section reaches here already unwrapped by the parser.
  std::string qrCode = Texto(ANode, "qrCode");
  for (std::string_view marca : {std::string_view("<![CDATA["), std::string_view("]]>")}) {
    const size_t pos = qrCode.find(marca);
    if (pos != std::string::npos) qrCode.erase(pos, marca.size());
  }
  NFe->infNFeSupl.qrCode = qrCode;
  NFe->infNFeSupl.urlChave = Texto(ANode, "urlChave");
}

void TNFeXmlReader::LerInfPAA(TNode ANode) {
  if (!ANode) return;
  TinfPAA& paa = NFe->infPAA;
  paa.CNPJPAA = Texto(ANode, "CNPJPAA");
  TNode assinatura = Filho(ANode, "PAASignature");
  if (!assinatura) return;
  paa.SignatureValue = Texto(assinatura, "SignatureValue");
  TNode chave = Filho(assinatura, "RSAKeyValue");
  if (!chave) return;
  paa.Modulus = Texto(chave, "Modulus");
  paa.Exponent = Texto(chave, "Exponent");
}

}  // namespace orvo::nfe
