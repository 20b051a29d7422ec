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
  for (int i = 1; i <= MaximoDoIndice(lista.largura); ++i) {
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
  LerLista(form, kDespesas, "vDesp", true, n.Despesa, CamposDespesa);
  LerLista(form, kGenericos, {}, false, n.Genericos, CamposGenerico);
  LerLista(form, kQuartos, "CodigoInternoQuarto", true, n.Quartos, CamposQuarto);
  LerItens(form);
  LerSecao(form, "ValoresNFSe", CamposValoresNFSe(n));
  LerSecao(form, "CondicaoPagamento", CamposCondicaoPagamento(n, p, true));
  LerSecao(form, "OrgaoGerador", CamposOrgaoGerador(n));
  LerLista(form, kParcelas, "Parcela", false, n.CondicaoPagamento.Parcelas,
           [&p](TParcelasCollectionItem& parcela) { return CamposParcela(parcela, p); });
  LerSecao(form, "ComercioExterior", CamposComercioExterior(n));
  LerSecao(form, "Evento", CamposEvento(n));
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
