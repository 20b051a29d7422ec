// nfse/internal/nfse_ini_secoes.h — the sections of the NFS-e INI form, one table of keys each, in
// the writer's order; the rows say which side handles a key (see nfse_ini_campos.h). The tables
// bind the properties of one note (and of one of its list entries) for one writing or reading.
#pragma once
#include <string_view>

#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/model/nfse_classes.h"

namespace orvo::nfse::ini {

// The repeated sections: name and index width.
struct Lista {
  std::string_view nome;
  int largura;
  int maximo = 0;  // the last entry the form names; 0: the last number the width can name
};
// The last entry a list's form names.
int MaximoDaLista(const Lista& lista);
inline constexpr Lista kItens{"Itens", 3};
inline constexpr Lista kEnderecoServico{"EnderecoServico", 3};
inline constexpr Lista kDeducoes{"Deducoes", 3};
inline constexpr Lista kImpostos{"Impostos", 3};
inline constexpr Lista kGRefNFSe{"gRefNFSe", 2};
inline constexpr Lista kDocumentosIBSCBS{"Documentos", 4, 1000};
inline constexpr Lista kDocumentosDeducao{"DocumentosDeducaoReducao", 4, 1000};
inline constexpr Lista kFornecedor{"Fornecedor", 4, 1000};
inline constexpr Lista kGItemPed{"gItemPed", 2};
inline constexpr Lista kQuartos{"Quartos", 3};
inline constexpr Lista kDespesas{"Despesas", 3};
inline constexpr Lista kGenericos{"Genericos", 1};
inline constexpr Lista kEmail{"Email", 1};
inline constexpr Lista kParcelas{"Parcelas", 2};

// ---- Identification and parties -------------------------------------------------------------
// "IdentificacaoNFSe" of the NFS-e form and of the reader (the RPS form writes "TipoXML" only).
Campos CamposIdentificacaoNFSe(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposIdentificacaoRps(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposNFSeSubstituicao(TNFSe& n);
Campos CamposRpsSubstituido(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposNFSeCancelamento(TNFSe& n);
Campos CamposEmitente(TNFSe& n);
Campos CamposValoresNFSe(TNFSe& n);
Campos CamposOrgaoGerador(TNFSe& n);
Campos CamposPrestador(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposTomador(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposIntermediario(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposTransportadora(TNFSe& n);

// ---- Service and items ----------------------------------------------------------------------
// "Servico" (reader only); the line-break token of the provider is turned back into CR LF.
Campos CamposServico(TNFSe& n, IOrvoNFSeXProvider& p);
// One "Itens" entry; the description travels with the provider's line-break token, the NBS code
// of the service wins over the item's in writing.
Campos CamposItem(TItemServicoCollectionItem& item, TNFSe& n, IOrvoNFSeXProvider& p);
// The item's own deduction data, from the "Deducoes" section of the item's number (reader).
Campos CamposDeducaoDoItem(TDadosDeducao& d, IOrvoNFSeXProvider& p);
Campos CamposEnderecoServico(TEndereco& e, IOrvoNFSeXProvider& p);

// ---- Activity, payment and small lists ------------------------------------------------------
// The address keys of "ConstrucaoCivil" are written only when `comEndereco` holds.
Campos CamposConstrucaoCivil(TNFSe& n, bool comEndereco);
Campos CamposComercioExterior(TNFSe& n);
Campos CamposLocacao(TNFSe& n);
Campos CamposRodoviaria(TNFSe& n);
Campos CamposEvento(TNFSe& n);
Campos CamposInformacoesComplementares(TNFSe& n, IOrvoNFSeXProvider& p);
Campos CamposGItemPed(TgItemPedCollectionItem& i);
Campos CamposQuarto(TQuartoCollectionItem& q);
Campos CamposDespesa(TDespesaCollectionItem& d);
Campos CamposGenerico(TGenericosCollectionItem& g);
Campos CamposEmail(TemailCollectionItem& e);
// The keys from "DataVencimento" on are written only when `comVencimento` holds.
Campos CamposCondicaoPagamento(TNFSe& n, IOrvoNFSeXProvider& p, bool comVencimento);
Campos CamposParcela(TParcelasCollectionItem& parcela, IOrvoNFSeXProvider& p);

// ---- Deductions, values and taxes ----------------------------------------------------------
// One "Deducoes" entry of the note's deduction list; the referenced party's tax number is read
// from "CpfCnpjReferencia", the writer's "CNPJCPF" standing in.
Campos CamposDeducao(TDeducaoCollectionItem& d, IOrvoNFSeXProvider& p);
Campos CamposImposto(TImpostoCollectionItem& i);
// "Valores" (reader only).
Campos CamposValores(TNFSe& n, IOrvoNFSeXProvider& p);
// One deduction document and its supplier ("DocumentosDeducaoReducao" and "Fornecedor" of the
// same number).
Campos CamposDocumentoDeducao(TDocDeducaoCollectionItem& d, IOrvoNFSeXProvider& p);
Campos CamposFornecedor(TInfoPessoa& f);
Campos CamposTribMun(TNFSe& n);
// "tribFederal"; the reader also takes its rates and PIS/COFINS base into the note's values.
Campos CamposTribFederal(TNFSe& n);
Campos CamposTotTrib(TNFSe& n);

// ---- Tax reform (IBS/CBS) ------------------------------------------------------------------
// The DPS side; the strict codes raise on a text that is not a code.
Campos CamposIBSCBSDPS(TIBSCBSDPS& g);
Campos CamposGRefNFSe(TgRefNFSeCollectionItem& r);
Campos CamposDestinatario(TDadosdaPessoa& d);
Campos CamposImovel(TDadosimovel& i);
Campos CamposDocumentoIBSCBS(TdocumentosCollectionItem& d);
Campos CamposGIBSCBS(TgIBSCBS& g);
Campos CamposGTribRegular(TgTribRegular& g);
Campos CamposGDif(TgDif& g);
// The NFS-e side.
Campos CamposIBSCBSNFSe(TIBSCBSNfse& g);
Campos CamposIBSCBSValoresNFSe(TvaloresIBSCBS& v);
Campos CamposTotCIBS(TtotCIBS& t);
Campos CamposGTribRegularNFSe(TgTribRegularNFSe& g);
Campos CamposGTribCompraGov(TgTribCompraGov& g);
Campos CamposTotGIBS(TgIBS& g);
Campos CamposTotGCBS(TgCBS& g);
// The rows of a table with the given keys, in the order of the keys (for the shorter sections
// some writers keep).
Campos SelecionarCampos(Campos campos, std::initializer_list<std::string_view> chaves);

// Line breaks (CR LF, a lone LF or CR) to the provider's line-break token, and the token back to
// CR LF.
std::string QuebrasParaToken(std::string_view texto, std::string_view token);
std::string TokenParaQuebras(std::string_view texto, std::string_view token);
// A text whose line breaks travel as the provider's line-break token.
Campo TextoComQuebras(std::string_view chave, std::string& p, IOrvoNFSeXProvider& prov, Lado lado = Lado::Ambos);

}  // namespace orvo::nfse::ini
