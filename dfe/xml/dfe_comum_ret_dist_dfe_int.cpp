#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include "dfe/dfe.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/security/dfe_ssl_base.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/compress.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

using namespace resposta;

namespace {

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
  if (XmlRetorno.empty()) return LerResposta(XmlRetorno, [](const TOrvoXmlNode*) { return false; });
  // XML holds the reply even when it does not parse; each decoded item replaces it in turn.
  XML = XmlRetorno;
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    versao = Atributo(raiz, "versao");
    tpAmb = Ambiente(raiz);
    verAplic = Texto(raiz, "verAplic");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    dhResp = DataHora(raiz, "dhResp");
    ultNSU = Texto(raiz, "ultNSU");
    maxNSU = Texto(raiz, "maxNSU");
    if (const TOrvoXmlNode* lote = Filho(raiz, "loteDistDFeInt")) LerLoteDistDFeInt(lote);
    return true;
  });
}

void TRetDistDFeInt::LerLoteDistDFeInt(const TOrvoXmlNode* ANode) {
  FdocZip->Clear();
  for (const TOrvoXmlNode* zip : ANode->Childrens().FindAllAnyNs("docZip")) {
    TdocZipCollectionItem& item = *FdocZip->New();
    const int index = FdocZip->Count() - 1;
    item.NSU = Atributo(zip, "NSU");
    std::string schema = Atributo(zip, "schema");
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
    const TOrvoXmlNode* evento = Filho(raiz, "evento");
    if (!evento) evento = Filho(raiz, "evento" + FptpDFe);
    LerGrupo_detEvento(Filho(Filho(evento, "infEvento"), "detEvento"), Index);
    LerGrupo_retEvento(Filho(raiz, "retEvento"), Index);
    LerGrupo_retEvento(Filho(raiz, "retEvento" + FptpDFe), Index);
  }
}

void TRetDistDFeInt::LerResumo(const TOrvoXmlNode* ANode, int Index) {
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  TresDFe& r = item.resDFe;
  r.chDFe = Texto(ANode, "ch" + FptpDFe);
  r.CNPJCPF = CNPJouCPFDoNo(ANode);
  r.xNome = Texto(ANode, "xNome");
  r.IE = Texto(ANode, "IE");
  r.dhEmi = DataHora(ANode, "dhEmi");
  r.tpNF = Codigo(ANode, "tpNF", [](bool& certo, const std::string& t) { return CodigoParaTipoNFe(certo, t); });
  r.vNF = Decimal(ANode, "vNF", TOrvoTipoCampo::tcDe2);
  r.digVal = Texto(ANode, "digVal");
  r.dhRecbto = DataHora(ANode, "dhRecbto");
  r.nProt = Texto(ANode, "nProt");
  r.cSitDFe =
      Codigo(ANode, "cSitNFe", [](bool& certo, const std::string& t) { return CodigoParaSituacaoDFe(certo, t); });
}

void TRetDistDFeInt::LerResumoEvento(const TOrvoXmlNode* ANode, int Index) {
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  TresEvento& r = item.resEvento;
  r.chDFe = Texto(ANode, "ch" + FptpDFe);
  r.CNPJCPF = CNPJouCPFDoNo(ANode);
  r.cOrgao = Inteiro(ANode, "cOrgao");
  r.dhEvento = DataHora(ANode, "dhEvento");
  r.tpEvento = tipo_evento(Texto(ANode, "tpEvento"));
  r.nSeqEvento = static_cast<int8_t>(Inteiro(ANode, "nSeqEvento"));
  r.xEvento = Texto(ANode, "xEvento");
  r.dhRecbto = DataHora(ANode, "dhRecbto");
  r.nProt = Texto(ANode, "nProt");
}

void TRetDistDFeInt::LerDocumento(const TOrvoXmlNode* ANode, int Index) {
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  TresDFe& r = item.resDFe;
  const TOrvoXmlNode* documento = nullptr;
  if (FptpDFe == "CTe") {
    for (const char* nome : {"CTe", "CTeOS", "CTeSimp"})
      if (!documento) documento = Filho(ANode, nome);
  } else {
    documento = Filho(ANode, FptpDFe);
  }
  const TOrvoXmlNode* inf = Filho(documento, FptpDFe == "CTe" ? std::string("infCte") : "inf" + FptpDFe);
  if (inf) {
    const std::string id = Atributo(inf, "Id");
    r.chDFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
    if (const TOrvoXmlNode* ide = Filho(inf, "ide")) {
      r.dhEmi = DataHora(ide, "dhEmi");
      if (r.dhEmi == 0) r.dhEmi = DataHora(ide, "dEmi", TOrvoTipoCampo::tcDat);
      bool ok = false;
      r.tpNF = CodigoParaTipoNFe(ok, Texto(ide, "tpNF"));
    }
    if (const TOrvoXmlNode* emit = Filho(inf, "emit")) {
      r.CNPJCPF = CNPJouCPFDoNo(emit);
      r.xNome = Texto(emit, "xNome");
      r.IE = Texto(emit, "IE");
    }
    if (const TOrvoXmlNode* tot = Filho(Filho(inf, "total"), "ICMSTot"))
      r.vNF = Decimal(tot, "vNF", TOrvoTipoCampo::tcDe2);
    if (const TOrvoXmlNode* prest = Filho(inf, "vPrest"))
      r.vNF = Decimal(prest, "vTPrest", TOrvoTipoCampo::tcDe2);
  }
  if (const TOrvoXmlNode* prot = Filho(Filho(ANode, "prot" + FptpDFe), "infProt")) {
    r.digVal = Texto(prot, "digVal");
    r.dhRecbto = DataHora(prot, "dhRecbto");
    r.nProt = Texto(prot, "nProt");
    switch (Inteiro(prot, "cStat")) {
      case 100: r.cSitDFe = TSituacaoDFe::snAutorizado; break;
      case 101: r.cSitDFe = TSituacaoDFe::snCancelado; break;
      case 110: r.cSitDFe = TSituacaoDFe::snDenegado; break;
      case 132: r.cSitDFe = TSituacaoDFe::snEncerrado; break;
      default: break;
    }
  }
}

void TRetDistDFeInt::LerEvento(const TOrvoXmlNode* ANode, int Index) {
  const TOrvoXmlNode* evento = Filho(ANode, "evento");
  if (!evento) evento = Filho(ANode, "evento" + FptpDFe);
  if (!evento) return;
  TdocZipCollectionItem& item = *FdocZip->GetItem(Index);
  item.XML = documento_com_declaracao(ANode);
  const TOrvoXmlNode* inf = Filho(evento, "infEvento");
  if (!inf) return;
  TprocEvento& p = item.procEvento;
  p.Id = Atributo(inf, "Id");
  p.tpAmb = Ambiente(inf);
  p.CNPJ = CNPJouCPFDoNo(inf);
  p.chDFe = Texto(inf, "ch" + FptpDFe);
  p.dhEvento = DataHora(inf, "dhEvento");
  p.tpEvento = tipo_evento(Texto(inf, "tpEvento"));
  p.nSeqEvento = Inteiro(inf, "nSeqEvento");
  p.verEvento = Texto(inf, "verEvento");
}

void TRetDistDFeInt::LerGrupo_detEvento(const TOrvoXmlNode* ANode, int Index) {
  if (!ANode) return;
  TprocEvento_DetEvento& d = FdocZip->GetItem(Index)->procEvento.detEvento;
  d.versao = Atributo(ANode, "versao");
  d.nProt = Texto(ANode, "nProt");
  d.xJust = Texto(ANode, "xJust");
  d.xCorrecao = Texto(ANode, "xCorrecao");
  d.descEvento = Texto(ANode, "descEvento");
  d.tpAutor = Inteiro(ANode, "tpAutor");
  d.verAplic = Texto(ANode, "verAplic");
  if (const TOrvoXmlNode* cte = Filho(ANode, "CTe")) {
    bool ok = false;
    d.CTe.chCTe = Texto(cte, "chCTe");
    d.CTe.modal = CodigoParaModal(ok, Texto(cte, "modal"));
    d.CTe.dhEmi = DataHora(cte, "dhEmi");
    d.CTe.nProt = Texto(cte, "nProt");
    d.CTe.dhRecbto = DataHora(cte, "dhRecbto");
  }
  if (const TOrvoXmlNode* emit = Filho(ANode, "emit")) {
    d.emit.CNPJ = Texto(emit, "CNPJ");
    d.emit.IE = Texto(emit, "IE");
    d.emit.xNome = Texto(emit, "xNome");
  }
  d.itensAverbados.Clear();
  for (const TOrvoXmlNode* av : ANode->Childrens().FindAllAnyNs("itensAverbados")) {
    TitensAverbadosCollectionItem& i = *d.itensAverbados.New();
    i.dhEmbarque = DataHora(av, "dhEmbarque");
    i.dhAverbacao = DataHora(av, "dhAverbacao");
    i.nDue = Texto(av, "nDue");
    i.nItem = Inteiro(av, "nItem");
    i.nItemDue = Inteiro(av, "nItemDue");
    i.qItem = Decimal(av, "qItem", TOrvoTipoCampo::tcDe4);
    i.motAlteracao = Inteiro(av, "motAlteracao");
  }
}

void TRetDistDFeInt::LerGrupo_retEvento(const TOrvoXmlNode* ANode, int Index) {
  const TOrvoXmlNode* inf = Filho(ANode, "infEvento");
  if (!inf) return;
  TprocEvento_RetInfEvento& r = FdocZip->GetItem(Index)->procEvento.RetinfEvento;
  r.Id = Atributo(inf, "Id");
  r.tpAmb = Ambiente(inf);
  r.verAplic = Texto(inf, "verAplic");
  r.cOrgao = Inteiro(inf, "cOrgao");
  r.cStat = Inteiro(inf, "cStat");
  r.xMotivo = Texto(inf, "xMotivo");
  r.chDFe = Texto(inf, "ch" + FptpDFe);
  r.tpEvento = tipo_evento(Texto(inf, "tpEvento"));
  r.xEvento = Texto(inf, "xEvento");
  r.nSeqEvento = Inteiro(inf, "nSeqEvento");
  r.CNPJDest = Texto(inf, "CNPJDest");
  r.dhRegEvento = DataHora(inf, "dhRegEvento");
  r.nProt = Texto(inf, "nProt");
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
