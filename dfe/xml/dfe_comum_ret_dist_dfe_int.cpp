#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include "dfe/dfe.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/security/dfe_ssl_base.h"
#include "dfe/xml/leitura_de_no.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/compress.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

double decimal_de(const TOrvoXmlNode* pai, std::string_view nome, TOrvoTipoCampo tipo) {
  return rtl::VarToDouble(ConteudoTipadoDoNo(filho_de(pai, nome), tipo));
}

TOrvoTipoAmbiente ambiente_de(const TOrvoXmlNode* pai) {
  bool ok = false;
  return CodigoParaTipoAmbiente(ok, texto_de(pai, "tpAmb"));
}

std::string documento_com_declaracao(const TOrvoXmlNode* no) {
  return foundation::InserirPrologoXml(no->OuterXml());
}

std::string somente_letras_e_digitos(std::string_view texto) { return foundation::FiltrarLetrasEDigitos(texto); }

}  // namespace

TRetDistDFeInt::TRetDistDFeInt(TOrvoDFe* AOwner, std::string AtpDFe)
    : FOwner(AOwner), FdocZip(std::make_unique<TdocZipCollection>()), FptpDFe(std::move(AtpDFe)) {}

TRetDistDFeInt::~TRetDistDFeInt() = default;

TOrvoTipoEvento TRetDistDFeInt::tipo_evento(std::string_view codigo) const {
  bool ok = false;
  return CodigoParaTpEventoDFe(ok, codigo, FptpDFe);
}

bool TRetDistDFeInt::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    XML = XmlRetorno;
    TOrvoXmlDocument doc;
    doc.LoadFromXml(XML);
    const TOrvoXmlNode* raiz = doc.Root();
    versao = atributo_de(raiz, "versao");
    tpAmb = ambiente_de(raiz);
    verAplic = texto_de(raiz, "verAplic");
    cStat = inteiro_de(raiz, "cStat");
    xMotivo = texto_de(raiz, "xMotivo");
    dhResp = data_de(raiz, "dhResp");
    ultNSU = texto_de(raiz, "ultNSU");
    maxNSU = texto_de(raiz, "maxNSU");
    if (const TOrvoXmlNode* lote = filho_de(raiz, "loteDistDFeInt")) LerLoteDistDFeInt(lote);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TRetDistDFeInt::LerLoteDistDFeInt(const TOrvoXmlNode* ANode) {
  FdocZip->Clear();
  for (const TOrvoXmlNode* zip : ANode->Childrens().FindAllAnyNs("docZip")) {
    TdocZipCollectionItem& item = *FdocZip->New();
    const int index = FdocZip->Count() - 1;
    item.NSU = atributo_de(zip, "NSU");
    std::string schema = atributo_de(zip, "schema");
    schema = schema.substr(0, schema.find('_'));
    if (schema.rfind("sch", 0) != 0) schema = "sch" + schema;
    item.schema = TextoParaSchemaDFe(schema);
    item.InfZip = zip->Content();
    // A docZip is a few kilobytes of compressed XML; the cap keeps a hostile item from
    // inflating into the memory of the monitor.
    LerDocumentoDecodificado(foundation::DescomprimirTexto(DecodeBase64(rtl::Trim(item.InfZip)), kLimiteDocZip),
                             index);
    const std::string pasta = GerarPathDistribuicao(item);
    const std::string nome = GerarNomeArquivo(item);
    item.NomeArq = pasta.empty() ? nome : foundation::PastaComBarra(pasta) + nome;
  }
}

void TRetDistDFeInt::LerDocumentoDecodificado(const std::string& DocDecod, int Index) {
  XML = DocDecod;
  TOrvoXmlDocument doc;
  doc.LoadFromXml(XML);
  const TOrvoXmlNode* raiz = doc.Root();
  const std::string nome = raiz->LocalName();
  std::string minusculo = FptpDFe;
  for (char& c : minusculo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (nome == "res" + FptpDFe) {
    LerResumo(raiz, Index);
  } else if (nome == "resEvento") {
    LerResumoEvento(raiz, Index);
  } else if (nome == minusculo + "Proc" || nome == minusculo + "OSProc" || nome == minusculo + "SimpProc" ||
             nome == "GTVeProc") {
    LerDocumento(raiz, Index);
  } else if (nome == "procEvento" + FptpDFe) {
    LerEvento(raiz, Index);
    const TOrvoXmlNode* evento = filho_de(raiz, "evento");
    if (!evento) evento = filho_de(raiz, "evento" + FptpDFe);
    LerGrupo_detEvento(filho_de(filho_de(evento, "infEvento"), "detEvento"), Index);
    LerGrupo_retEvento(filho_de(raiz, "retEvento"), Index);
    LerGrupo_retEvento(filho_de(raiz, "retEvento" + FptpDFe), Index);
  }
}

void TRetDistDFeInt::LerResumo(const TOrvoXmlNode* ANode, int Index) {
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  TresDFe& r = item.resDFe;
  bool ok = false;
  r.chDFe = texto_de(ANode, "ch" + FptpDFe);
  r.CNPJCPF = CNPJouCPFDoNo(ANode);
  r.xNome = texto_de(ANode, "xNome");
  r.IE = texto_de(ANode, "IE");
  r.dhEmi = data_de(ANode, "dhEmi");
  r.tpNF = CodigoParaTipoNFe(ok, texto_de(ANode, "tpNF"));
  r.vNF = decimal_de(ANode, "vNF", TOrvoTipoCampo::tcDe2);
  r.digVal = texto_de(ANode, "digVal");
  r.dhRecbto = data_de(ANode, "dhRecbto");
  r.nProt = texto_de(ANode, "nProt");
  r.cSitDFe = CodigoParaSituacaoDFe(ok, texto_de(ANode, "cSitNFe"));
}

void TRetDistDFeInt::LerResumoEvento(const TOrvoXmlNode* ANode, int Index) {
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  TresEvento& r = item.resEvento;
  r.chDFe = texto_de(ANode, "ch" + FptpDFe);
  r.CNPJCPF = CNPJouCPFDoNo(ANode);
  r.cOrgao = inteiro_de(ANode, "cOrgao");
  r.dhEvento = data_de(ANode, "dhEvento");
  r.tpEvento = tipo_evento(texto_de(ANode, "tpEvento"));
  r.nSeqEvento = static_cast<int8_t>(inteiro_de(ANode, "nSeqEvento"));
  r.xEvento = texto_de(ANode, "xEvento");
  r.dhRecbto = data_de(ANode, "dhRecbto");
  r.nProt = texto_de(ANode, "nProt");
}

void TRetDistDFeInt::LerDocumento(const TOrvoXmlNode* ANode, int Index) {
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  TresDFe& r = item.resDFe;
  const TOrvoXmlNode* documento = nullptr;
  if (FptpDFe == "CTe") {
    for (const char* nome : {"CTe", "CTeOS", "CTeSimp"})
      if (!documento) documento = filho_de(ANode, nome);
  } else {
    documento = filho_de(ANode, FptpDFe);
  }
  const TOrvoXmlNode* inf = filho_de(documento, FptpDFe == "CTe" ? std::string("infCte") : "inf" + FptpDFe);
  if (inf) {
    const std::string id = atributo_de(inf, "Id");
    r.chDFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
    if (const TOrvoXmlNode* ide = filho_de(inf, "ide")) {
      r.dhEmi = data_de(ide, "dhEmi");
      if (r.dhEmi == 0) r.dhEmi = data_de(ide, "dEmi", TOrvoTipoCampo::tcDat);
      bool ok = false;
      r.tpNF = CodigoParaTipoNFe(ok, texto_de(ide, "tpNF"));
    }
    if (const TOrvoXmlNode* emit = filho_de(inf, "emit")) {
      r.CNPJCPF = CNPJouCPFDoNo(emit);
      r.xNome = texto_de(emit, "xNome");
      r.IE = texto_de(emit, "IE");
    }
    if (const TOrvoXmlNode* tot = filho_de(filho_de(inf, "total"), "ICMSTot"))
      r.vNF = decimal_de(tot, "vNF", TOrvoTipoCampo::tcDe2);
    if (const TOrvoXmlNode* prest = filho_de(inf, "vPrest"))
      r.vNF = decimal_de(prest, "vTPrest", TOrvoTipoCampo::tcDe2);
  }
  if (const TOrvoXmlNode* prot = filho_de(filho_de(ANode, "prot" + FptpDFe), "infProt")) {
    r.digVal = texto_de(prot, "digVal");
    r.dhRecbto = data_de(prot, "dhRecbto");
    r.nProt = texto_de(prot, "nProt");
    switch (inteiro_de(prot, "cStat")) {
      case 100: r.cSitDFe = TSituacaoDFe::snAutorizado; break;
      case 101: r.cSitDFe = TSituacaoDFe::snCancelado; break;
      case 110: r.cSitDFe = TSituacaoDFe::snDenegado; break;
      case 132: r.cSitDFe = TSituacaoDFe::snEncerrado; break;
      default: break;
    }
  }
}

void TRetDistDFeInt::LerEvento(const TOrvoXmlNode* ANode, int Index) {
  const TOrvoXmlNode* evento = filho_de(ANode, "evento");
  if (!evento) evento = filho_de(ANode, "evento" + FptpDFe);
  if (!evento) return;
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  const TOrvoXmlNode* inf = filho_de(evento, "infEvento");
  if (!inf) return;
  TprocEvento& p = item.procEvento;
  p.Id = atributo_de(inf, "Id");
  p.tpAmb = ambiente_de(inf);
  p.CNPJ = CNPJouCPFDoNo(inf);
  p.chDFe = texto_de(inf, "ch" + FptpDFe);
  p.dhEvento = data_de(inf, "dhEvento");
  p.tpEvento = tipo_evento(texto_de(inf, "tpEvento"));
  p.nSeqEvento = inteiro_de(inf, "nSeqEvento");
  p.verEvento = texto_de(inf, "verEvento");
}

void TRetDistDFeInt::LerGrupo_detEvento(const TOrvoXmlNode* ANode, int Index) {
  if (!ANode) return;
  TprocEvento_DetEvento& d = FdocZip->GetItem(Index)->procEvento.detEvento;
  d.versao = atributo_de(ANode, "versao");
  d.nProt = texto_de(ANode, "nProt");
  d.xJust = texto_de(ANode, "xJust");
  d.xCorrecao = texto_de(ANode, "xCorrecao");
  d.descEvento = texto_de(ANode, "descEvento");
  d.tpAutor = inteiro_de(ANode, "tpAutor");
  d.verAplic = texto_de(ANode, "verAplic");
  if (const TOrvoXmlNode* cte = filho_de(ANode, "CTe")) {
    bool ok = false;
    d.CTe.chCTe = texto_de(cte, "chCTe");
    d.CTe.modal = CodigoParaModal(ok, texto_de(cte, "modal"));
    d.CTe.dhEmi = data_de(cte, "dhEmi");
    d.CTe.nProt = texto_de(cte, "nProt");
    d.CTe.dhRecbto = data_de(cte, "dhRecbto");
  }
  if (const TOrvoXmlNode* emit = filho_de(ANode, "emit")) {
    d.emit.CNPJ = texto_de(emit, "CNPJ");
    d.emit.IE = texto_de(emit, "IE");
    d.emit.xNome = texto_de(emit, "xNome");
  }
  d.itensAverbados.Clear();
  for (const TOrvoXmlNode* av : ANode->Childrens().FindAllAnyNs("itensAverbados")) {
    TitensAverbadosCollectionItem& i = *d.itensAverbados.New();
    i.dhEmbarque = data_de(av, "dhEmbarque");
    i.dhAverbacao = data_de(av, "dhAverbacao");
    i.nDue = texto_de(av, "nDue");
    i.nItem = inteiro_de(av, "nItem");
    i.nItemDue = inteiro_de(av, "nItemDue");
    i.qItem = decimal_de(av, "qItem", TOrvoTipoCampo::tcDe4);
    i.motAlteracao = inteiro_de(av, "motAlteracao");
  }
}

void TRetDistDFeInt::LerGrupo_retEvento(const TOrvoXmlNode* ANode, int Index) {
  const TOrvoXmlNode* inf = filho_de(ANode, "infEvento");
  if (!inf) return;
  TprocEvento_RetInfEvento& r = FdocZip->GetItem(Index)->procEvento.RetinfEvento;
  r.Id = atributo_de(inf, "Id");
  r.tpAmb = ambiente_de(inf);
  r.verAplic = texto_de(inf, "verAplic");
  r.cOrgao = inteiro_de(inf, "cOrgao");
  r.cStat = inteiro_de(inf, "cStat");
  r.xMotivo = texto_de(inf, "xMotivo");
  r.chDFe = texto_de(inf, "ch" + FptpDFe);
  r.tpEvento = tipo_evento(texto_de(inf, "tpEvento"));
  r.xEvento = texto_de(inf, "xEvento");
  r.nSeqEvento = inteiro_de(inf, "nSeqEvento");
  r.CNPJDest = texto_de(inf, "CNPJDest");
  r.dhRegEvento = data_de(inf, "dhRegEvento");
  r.nProt = texto_de(inf, "nProt");
}

std::string TRetDistDFeInt::GerarPathDistribuicao(const TdocZipCollectionItem& AItem) const {
  if (!FOwner) return {};
  TArquivosConf& arquivos = FOwner->Configuracoes().Arquivos();
  const TresDFe& res = AItem.resDFe;
  // Party data from the reply becomes folder levels: only its letters and digits are used.
  const auto limpo = somente_letras_e_digitos;
  switch (AItem.schema) {
    case TSchemaDFe::schresEvento:
      return arquivos.GetPathDownloadEvento(AItem.resEvento.tpEvento, res.xNome, limpo(AItem.resEvento.CNPJCPF),
                                            limpo(res.IE), AItem.resEvento.dhEvento);
    case TSchemaDFe::schprocEventoNFe:
    case TSchemaDFe::schprocEventoCTe:
    case TSchemaDFe::schprocEventoMDFe:
      return arquivos.GetPathDownloadEvento(AItem.procEvento.tpEvento, res.xNome, limpo(AItem.procEvento.CNPJ),
                                            limpo(res.IE), AItem.procEvento.dhEvento);
    case TSchemaDFe::schresCTe:
    case TSchemaDFe::schresMDFe:
    case TSchemaDFe::schresBPe:
    case TSchemaDFe::schprocBPe:
    case TSchemaDFe::schprocEventoBPe:
      return {};
    default:
      return arquivos.GetPathDownload(res.xNome, limpo(res.CNPJCPF), limpo(res.IE), res.dhEmi);
  }
}

std::string TRetDistDFeInt::GerarNomeArquivo(const TdocZipCollectionItem& AItem) const {
  const auto limpo = somente_letras_e_digitos;
  const std::string chave = limpo(AItem.resDFe.chDFe);
  const std::string idEvento = limpo(ChaveSemPrefixo(AItem.procEvento.Id));
  switch (AItem.schema) {
    case TSchemaDFe::schresNFe: return chave + "-resNFe.xml";
    case TSchemaDFe::schresEvento: {
      char seq[8];
      std::snprintf(seq, sizeof seq, "%.2d", static_cast<int>(AItem.resEvento.nSeqEvento));
      return foundation::FiltrarDigitos(TipoEventoParaCodigo(AItem.resEvento.tpEvento) + AItem.resEvento.chDFe +
                                        seq) +
             "-resEventoNFe.xml";
    }
    case TSchemaDFe::schprocNFe: return chave + "-nfe.xml";
    case TSchemaDFe::schprocEventoNFe: return idEvento + "-procEventoNFe.xml";
    case TSchemaDFe::schprocCTe:
    case TSchemaDFe::schprocCTeOS:
    case TSchemaDFe::schprocGTVe:
    case TSchemaDFe::schprocCTeSimp: return chave + "-cte.xml";
    case TSchemaDFe::schprocEventoCTe: return idEvento + "-procEventoCTe.xml";
    case TSchemaDFe::schprocMDFe: return chave + "-mdfe.xml";
    case TSchemaDFe::schprocEventoMDFe: return idEvento + "-procEventoMDFe.xml";
    default: return {};
  }
}

void TRetDistDFeInt::CarregarArquivo(const std::string& CaminhoArquivo) {
  XmlRetorno = foundation::LerArquivoInteiro(CaminhoArquivo);
}

bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe) {
  FptpDFe = AtpDFe;
  if (!std::filesystem::is_regular_file(CaminhoArquivo)) CarregarArquivo(CaminhoArquivo);  // raises
  TLeitor leitor;
  leitor.CarregarArquivo(CaminhoArquivo);
  XmlRetorno = leitor.Arquivo;
  const bool ok = LerXml();
  if (FOwner && FOwner->Configuracoes().Arquivos().Salvar) {
    for (int i = 0; i < FdocZip->Count(); ++i) {
      const TdocZipCollectionItem& item = *FdocZip->GetItem(i);
      if (!item.XML.empty()) FOwner->Gravar(item.NomeArq, item.XML);
    }
  }
  return ok;
}

}  // namespace orvo::dfe
