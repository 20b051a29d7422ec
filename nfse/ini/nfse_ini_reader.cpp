// nfse/ini/nfse_ini_reader.cpp — reading a note from the NFS-e INI form: the base reading every
// provider uses unless its reader puts its own in place.
#include "foundation/util_filesio.h"
#include "nfse/internal/nfse_ini_secoes.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "platform/rtl/ini_form_lookup.h"

namespace orvo::nfse {

using namespace ini;

namespace {

// A missing list key reads as this text, so a key holding it ends its list as well.
constexpr std::string_view kFim = "FIM";

bool Termina(const std::string* valor, bool vazioTermina) {
  return valor == nullptr || *valor == kFim || (vazioTermina && valor->empty());
}

void LerSecao(const rtl::IniFormLookup& form, std::string_view secao, const Campos& campos) {
  if (!form.SectionExists(secao)) return;
  LerCampos(form.Keys(secao), campos);
}

// Entries 1, 2... while the entry's sentinel key is there; each new entry goes to the end of
// the list (the list is never emptied first). The form names no more entries than its index
// width counts.
template <class Colecao, class Tabela>
void LerLista(const rtl::IniFormLookup& form, const Lista& lista, std::string_view sentinela, bool vazioTermina,
              Colecao& colecao, Tabela tabela) {
  for (int i = 1; i <= MaximoDaLista(lista); ++i) {
    const std::string secao = NomeSecao(lista.nome, i, lista.largura);
    const auto chaves = form.Keys(secao);
    if (sentinela.empty() ? !form.SectionExists(secao) : Termina(chaves.Find({sentinela}), vazioTermina)) return;
    LerCampos(chaves, tabela(*colecao.New()));
  }
}

}  // namespace

bool TNFSeRClass::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  const std::string tipo = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  if (!tipo.empty() && tipo != "RPS") LerIniNfse(ini);
  else LerIniRps(ini);
  return true;
}

void TNFSeRClass::LerIniNfse(const rtl::TMemIniFile& /*AINIRec*/) {}

void TNFSeRClass::LerIniRps(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  const rtl::IniFormLookup form(AINIRec);

  LerSecao(form, "IdentificacaoNFSe", CamposIdentificacaoNFSe(n, p));
  LerSecao(form, "IdentificacaoRps", CamposIdentificacaoRps(n, p));
  LerSecao(form, "RpsSubstituido", CamposRpsSubstituido(n, p));
  LerSecao(form, "NFSeCancelamento", CamposNFSeCancelamento(n));
  LerSecao(form, "Prestador", CamposPrestador(n, p));
  LerSecao(form, "Tomador", CamposTomador(n, p));
  LerSecao(form, "Intermediario", CamposIntermediario(n, p));
  LerSecao(form, "Transportadora", CamposTransportadora(n));
  LerSecao(form, "ConstrucaoCivil", CamposConstrucaoCivil(n, true));
  LerSecao(form, "Servico", CamposServico(n, p));
  LerLista(form, kDeducoes, "ValorDeduzir", true, n.Servico.Deducao,
           [&p](TDeducaoCollectionItem& d) { return CamposDeducao(d, p); });
  LerLista(form, kImpostos, "Valor", true, n.Servico.Imposto, CamposImposto);
  LerLista(form, kDespesas, "vDesp", true, n.Despesa, CamposDespesa);
  LerLista(form, kGenericos, {}, false, n.Genericos, CamposGenerico);
  LerLista(form, kQuartos, "CodigoInternoQuarto", true, n.Quartos, CamposQuarto);
  LerItens(form);
  LerSecao(form, "Valores", CamposValores(n, p));
  LerSecao(form, "ValoresNFSe", CamposValoresNFSe(n));
  LerSecao(form, "CondicaoPagamento", CamposCondicaoPagamento(n, p, true));
  LerSecao(form, "OrgaoGerador", CamposOrgaoGerador(n));
  LerLista(form, kParcelas, "Parcela", false, n.CondicaoPagamento.Parcelas,
           [&p](TParcelasCollectionItem& parcela) { return CamposParcela(parcela, p); });
  LerSecao(form, "ComercioExterior", CamposComercioExterior(n));
  LerSecao(form, "Evento", CamposEvento(n));
  LerSecao(form, "tribFederal", CamposTribFederal(n));
  LerSecao(form, "totTrib", CamposTotTrib(n));
  LerDocumentosDeducao(form);
  LerSecaoIBSCBSDPS(AINIRec, n.IBSCBS);
  LerSecaoIBSCBSNfse(AINIRec, n.infNFSe.IBSCBS);
}

void TNFSeRClass::LerSecaoIBSCBSDPS(const rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS) {
  const rtl::IniFormLookup form(AINIRec);
  if (!form.SectionExists("IBSCBSDPS")) return;
  LerCampos(form.Keys("IBSCBSDPS"), CamposIBSCBSDPS(IBSCBS));
  for (int i = 1; i <= MaximoDaLista(kGRefNFSe); ++i) {
    const auto chaves = form.Keys(NomeSecao(kGRefNFSe.nome, i, kGRefNFSe.largura));
    if (chaves.Find({"refNFSe"}) == nullptr) break;
    LerCampos(chaves, CamposGRefNFSe(*IBSCBS.gRefNFSe.New()));
  }
  LerSecao(form, "Destinatario", CamposDestinatario(IBSCBS.dest));
  LerSecao(form, "Imovel", CamposImovel(IBSCBS.imovel));
  LerSecaoValoresIBSCBS(AINIRec, IBSCBS.valores);
}

void TNFSeRClass::LerSecaoValoresIBSCBS(const rtl::TMemIniFile& AINIRec, Tvalorestrib& Valores) {
  const rtl::IniFormLookup form(AINIRec);
  // A document is there while it names a key, a fiscal document, a document or a supplier.
  for (int i = 1; i <= MaximoDaLista(kDocumentosIBSCBS); ++i) {
    const auto chaves = form.Keys(NomeSecao(kDocumentosIBSCBS.nome, i, kDocumentosIBSCBS.largura));
    bool algum = false;
    for (std::string_view chave : {"chaveDFe", "nDocFiscal", "nDoc", "xNome"}) {
      const std::string* v = chaves.Find({chave});
      algum = algum || (v != nullptr && !v->empty());
    }
    if (!algum) break;
    LerCampos(chaves, CamposDocumentoIBSCBS(*Valores.gReeRepRes.documentos.New()));
  }
  // The regular taxation and the deferral belong to the taxation group: read only under it.
  if (!form.SectionExists("gIBSCBS")) return;
  TgIBSCBS& g = Valores.trib.gIBSCBS;
  LerCampos(form.Keys("gIBSCBS"), CamposGIBSCBS(g));
  LerSecao(form, "gTribRegular", CamposGTribRegular(g.gTribRegular));
  LerSecao(form, "gDif", CamposGDif(g.gDif));
}

void TNFSeRClass::LerSecaoIBSCBSNfse(const rtl::TMemIniFile& AINIRec, TIBSCBSNfse& IBSCBS) {
  const rtl::IniFormLookup form(AINIRec);
  if (!form.SectionExists("IBSCBSNFSE")) return;
  LerCampos(form.Keys("IBSCBSNFSE"), CamposIBSCBSNFSe(IBSCBS));
  LerSecao(form, "IBSCBSValoresNFSE", CamposIBSCBSValoresNFSe(IBSCBS.valores));
  if (!form.SectionExists("TotCIBS")) return;
  TtotCIBS& t = IBSCBS.totCIBS;
  LerCampos(form.Keys("TotCIBS"), CamposTotCIBS(t));
  LerSecao(form, "gTribRegularNFSe", CamposGTribRegularNFSe(t.gTribRegular));
  LerSecao(form, "gTribCompraGov", CamposGTribCompraGov(t.gTribCompraGov));
  LerSecao(form, "TotgIBS", CamposTotGIBS(t.gIBS));
  LerSecao(form, "TotgCBS", CamposTotGCBS(t.gCBS));
}

// The deduction documents the writer puts in the form, each with its supplier: read back so a
// written note keeps its deductions. Entries are read while their section is there.
void TNFSeRClass::LerDocumentosDeducao(const rtl::IniFormLookup& form) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  for (int i = 1; i <= MaximoDaLista(kDocumentosDeducao); ++i) {
    const std::string secao = NomeSecao(kDocumentosDeducao.nome, i, kDocumentosDeducao.largura);
    if (!form.SectionExists(secao)) return;
    TDocDeducaoCollectionItem& doc = *n.Servico.Valores.DocDeducao.New();
    LerCampos(form.Keys(secao), CamposDocumentoDeducao(doc, p));
    LerSecao(form, NomeSecao(kFornecedor.nome, i, kFornecedor.largura), CamposFornecedor(doc.fornec));
  }
}

void TNFSeRClass::LerItens(const rtl::IniFormLookup& form) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  for (int i = 1; i <= MaximoDoIndice(kItens.largura); ++i) {
    const auto chaves = form.Keys(NomeSecao(kItens.nome, i, kItens.largura));
    if (Termina(chaves.Find({"Descricao"}), false)) return;
    TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
    LerCampos(chaves, CamposItem(item, n, p));
    LerSecao(form, NomeSecao(kDeducoes.nome, i, kDeducoes.largura), CamposDeducaoDoItem(item.DadosDeducao, p));
  }
}

}  // namespace orvo::nfse
