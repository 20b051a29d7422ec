// cte/xml/cte_xml_reader.cpp — the frame of the CT-e reader: the entry LerXml, the roots of the
// processed files and their protocol, infCte with its Id and version, the dispatch of the groups
// of infCte by kind of document, the authorised downloaders, the technical responsible, the
// QR-code supplement and the signature; and the field helpers every group reader uses.
#include "cte/xml/cte_xml_reader.h"

#include <stdexcept>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::cte {

using dfe::TOrvoTipoCampo;

TCTeXmlReader::TCTeXmlReader(TCTe* AOwner) : CTe(AOwner) {}

// ---- Field helpers ---------------------------------------------------------------------------

TCTeXmlReader::TNode TCTeXmlReader::Filho(TNode ANode, std::string_view nome, bool exato) {
  if (!ANode) return nullptr;
  return exato ? ANode->Childrens().Find(nome) : ANode->Childrens().FindAnyNs(nome);
}

dfe::TOrvoXmlNodeArray TCTeXmlReader::Filhos(TNode ANode, std::string_view nome, bool exato) {
  if (!ANode) return {};
  return exato ? ANode->Childrens().FindAll(nome) : ANode->Childrens().FindAllAnyNs(nome);
}

std::string TCTeXmlReader::Texto(TNode ANode, std::string_view nome, bool exato) {
  return rtl::VarToStr(ObterConteudo(Filho(ANode, nome, exato), TOrvoTipoCampo::tcStr));
}

int TCTeXmlReader::Inteiro(TNode ANode, std::string_view nome) {
  return Campos::Inteiro(ANode, nome, Filho(ANode, nome));
}

int TCTeXmlReader::TextoInteiro(TNode ANode, std::string_view nome) {
  TNode campo = Filho(ANode, nome);
  if (Texto(ANode, nome).empty()) Campos::Invalido(ANode, nome, campo);
  return Campos::Inteiro(ANode, nome, campo);
}

double TCTeXmlReader::Decimal(TNode ANode, std::string_view nome, bool exato) {
  TNode campo = Filho(ANode, nome, exato);
  return Campos::DecimalXml(ANode, nome, campo, rtl::VarToDouble(ObterConteudo(campo, TOrvoTipoCampo::tcDe2)));
}

TDateTime TCTeXmlReader::Data(TNode ANode, std::string_view nome) {
  TNode campo = Filho(ANode, nome);
  return Campos::DataHora(ANode, nome, campo,
                          [&] { return rtl::VarToDateTime(ObterConteudo(campo, TOrvoTipoCampo::tcDat)); });
}

TDateTime TCTeXmlReader::DataHora(TNode ANode, std::string_view nome) {
  TNode campo = Filho(ANode, nome);
  return Campos::DataHora(ANode, nome, campo,
                          [&] { return rtl::VarToDateTime(ObterConteudo(campo, TOrvoTipoCampo::tcDatHor)); });
}

std::string TCTeXmlReader::Fuso(TNode ANode, std::string_view nome) {
  return foundation::FusoHorarioDoTexto(Texto(ANode, nome));
}

TDateTime TCTeXmlReader::Hora(TNode ANode, std::string_view nome) {
  TNode campo = Filho(ANode, nome);
  return Campos::DataHora(ANode, nome, campo,
                          [&] { return rtl::VarToDateTime(ObterConteudo(campo, TOrvoTipoCampo::tcHor)); });
}

// ---- Frame -----------------------------------------------------------------------------------

bool TCTeXmlReader::LerXml() {
  if (!CTe) throw std::runtime_error("Destino não informado, informe a classe [TCTe] de destino.");
  if (Arquivo.empty()) throw std::runtime_error("Arquivo Xml do CTe não carregado.");

  // The parser gets the text's own UTF-8 bytes, so no character is lost to a code page.
  CTe->procCTe.CanceladoNoArquivo = false;  // only this file's cancellation counts, even when it does not read
  AnalisarArquivo();

  // The processed files wrap the document beside its protocol and, once cancelled, the
  // cancellation's record.
  TNode documento = Document().Root();
  const std::string raiz = documento->Name();
  const char* nomeDocumento = raiz == "cteProc"       ? "CTe"
                              : raiz == "cteOSProc"   ? "CTeOS"
                              : raiz == "cteSimpProc" ? "CTeSimp"
                              : raiz == "GTVeProc"    ? "GTVe"
                                                      : nullptr;
  TNode processado = nullptr;
  if (nomeDocumento) {
    processado = documento;
    documento = Filho(documento, nomeDocumento);
  }

  TNode infCte = Filho(documento, "infCte");
  if (!infCte) throw std::runtime_error("Arquivo Xml incorreto.");

  const dfe::TOrvoXmlAttribute* id = infCte->Attributes().GetItem("Id");
  if (!id) throw std::runtime_error("Não encontrei o atributo: Id.");
  CTe->infCTe.Id = id->Content();
  // The protocol is read as soon as the document's key is known, so that it stays even when the
  // rest fails to read. One about another key is not this document's: the CT-e then reads as one
  // without protocol, and no form prints another document's authorisation as its own.
  if (processado) {
    TNode protocolo = Filho(processado, "protCTe");
    if (dfe::ChaveDoDocumento(Texto(Filho(protocolo, "infProt"), "chCTe"), CTe->infCTe.Id)) LerProtCTe(protocolo);
    CTe->procCTe.CanceladoNoArquivo = CancelamentoNoArquivo(processado);
  }
  const dfe::TOrvoXmlAttribute* versao = infCte->Attributes().GetItem("versao");
  if (!versao) throw std::runtime_error("Não encontrei o atributo: versão.");
  CTe->infCTe.versao = Campos::AtributoDecimal(infCte, "versao", versao->Content());

  LerInfCte(infCte);
  LerInfCTeSupl(Filho(documento, "infCTeSupl"));
  dfe::LerAssinaturaXml(Filho(documento, "Signature"), CTe->signature);
  return true;
}

void TCTeXmlReader::LerProtCTe(TNode ANode) {
  TNode inf = Filho(ANode, "infProt");
  if (!inf) return;
  TProcCTe& proc = CTe->procCTe;
  proc.tpAmb = dfe::TextoParaTipoAmbiente(Texto(inf, "tpAmb"));
  proc.verAplic = Texto(inf, "verAplic");
  proc.chCTe = Texto(inf, "chCTe");
  proc.dhRecbto = DataHora(inf, "dhRecbto");
  proc.dhRecbtoFuso = Fuso(inf, "dhRecbto");
  proc.nProt = Texto(inf, "nProt");
  proc.digVal = Texto(inf, "digVal");
  proc.cStat = Inteiro(inf, "cStat");
  proc.xMotivo = Texto(inf, "xMotivo");
  proc.cMsg = Inteiro(inf, "cMsg");
  proc.xMsg = Texto(inf, "xMsg");
}

bool TCTeXmlReader::CancelamentoNoArquivo(TNode AProcessado) {
  // The layouts 2.00 and 3.00 keep the event's reply in procCancCTe; a file may also carry the
  // reply beside the protocol, as the NF-e's does.
  return dfe::CancelamentoNoProcessado(AProcessado, "retEventoCTe", "procCancCTe", "chCTe", CTe->infCTe.Id);
}

// The groups of infCte by kind of document: first the GTV-e and the simplified CT-e by their
// type, then the normal CT-e by its model; anything else (the CT-e OS) reads the taker group.
void TCTeXmlReader::LerInfCte(TNode ANode) {
  LerIde(Filho(ANode, "ide"));
  const TqzteTipoCTe tpCTe = CTe->ide.tpCTe;

  // A document without a scheduled delivery has none. The model's first kinds (no date, no
  // time) are a delivery of their own, which the writer would put into the document.
  if (!Filho(Filho(ANode, "compl"), "Entrega")) {
    CTe->compl_.Entrega.TipoData = TqzteTipoDataPeriodo::tdNaoInformado;
    CTe->compl_.Entrega.TipoHora = TqzteTipoHorarioIntervalo::thNaoInformado;
  }
  LerCompl(Filho(ANode, "compl"));
  LerEmit(Filho(ANode, "emit"));
  if (tpCTe == TqzteTipoCTe::tcGTVe) {
    LerRem(Filho(ANode, "rem"));
    LerDest(Filho(ANode, "dest"));
    LerEnderEmit(Filho(ANode, "origem"), CTe->origem);
    LerEnderEmit(Filho(ANode, "destino"), CTe->destino);
    LerDetGTV(Filho(ANode, "detGTV"));
  } else if (tpCTe == TqzteTipoCTe::tcCTeSimp || tpCTe == TqzteTipoCTe::tcSubstCTeSimpl) {
    LerToma(Filho(ANode, "toma"));
    LerInfCarga(Filho(ANode, "infCarga"), CTe->infCarga);
    LerDet(ANode);
    LerInfModalSimp(Filho(ANode, "infModal"));
    LerCobr(Filho(ANode, "cobr"), CTe->cobr);
    LerInfCteSub(Filho(ANode, "infCteSub"), CTe->infCteSub);
    LerImp(Filho(ANode, "imp"));
    LerPgtoVinc(Filho(ANode, "pgtoVinc", true));
    LerTotal(Filho(ANode, "total"));
  } else if (CTe->ide.modelo == 57) {
    LerRem(Filho(ANode, "rem"));
    LerExped(Filho(ANode, "exped"));
    LerReceb(Filho(ANode, "receb"));
    LerDest(Filho(ANode, "dest"));
    LerVPrest(Filho(ANode, "vPrest"));
    LerImp(Filho(ANode, "imp"));
    LerPgtoVinc(Filho(ANode, "pgtoVinc", true));
    LerInfCTeNorm(Filho(ANode, "infCTeNorm"));
    LerInfCteComp(ANode);
    LerInfCteAnu(Filho(ANode, "infCteAnu"));
  } else {
    LerToma(Filho(ANode, "toma"));
    LerVPrest(Filho(ANode, "vPrest"));
    LerImp(Filho(ANode, "imp"));
    LerPgtoVinc(Filho(ANode, "pgtoVinc", true));
    LerInfCTeNorm(Filho(ANode, "infCTeNorm"));
    LerInfCteComp(ANode);
  }
  LerAutXML(ANode);
  LerInfRespTec(Filho(ANode, "infRespTec"));
}

void TCTeXmlReader::LerAutXML(TNode infCte) {
  CTe->autXML.Clear();
  for (TNode aut : Filhos(infCte, "autXML")) CTe->autXML.New()->CNPJCPF = ObterCNPJCPF(aut);
}

void TCTeXmlReader::LerInfRespTec(TNode ANode) {
  if (!ANode) return;
  TinfRespTec& r = CTe->infRespTec;
  r.CNPJ = Texto(ANode, "CNPJ");
  r.xContato = Texto(ANode, "xContato");
  r.email = Texto(ANode, "email");
  r.fone = Texto(ANode, "fone");
  r.idCSRT = Inteiro(ANode, "idCSRT");
  r.hashCSRT = Texto(ANode, "hashCSRT");
}

void TCTeXmlReader::LerInfCTeSupl(TNode ANode) {
  if (!ANode) return;
  // Markers written as literal text inside the content lose their first occurrence each; a
  // real CDATA section reaches here already unwrapped by the parser.
  std::string qr = Texto(ANode, "qrCodCTe", true);
  for (std::string_view marca : {std::string_view("<![CDATA["), std::string_view("]]>")}) {
    const size_t pos = qr.find(marca);
    if (pos != std::string::npos) qr.erase(pos, marca.size());
  }
  CTe->infCTeSupl.qrCodCTe = qr;
}

}  // namespace orvo::cte
