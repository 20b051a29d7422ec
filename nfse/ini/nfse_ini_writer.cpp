// nfse/ini/nfse_ini_writer.cpp — writing a note in the NFS-e INI form.
#include "nfse/ini/nfse_ini_writer.h"

#include "nfse/internal/nfse_ini_secoes.h"

#include "foundation/util_strings.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

using namespace ini;

namespace {

// The marker keys the sections carry until the text is rendered.
constexpr std::string_view kComentarioOpcional = "OrvoDocO";
constexpr std::string_view kComentarioIndice = "OrvoDocI";
constexpr std::string_view kPularLinha = "OrvoPularLinha";

}  // namespace

TNFSeIniWriter::TNFSeIniWriter(TNFSe& AOwner, IOrvoNFSeXProvider& AIOwner) : TNFSeWClass(AIOwner) {
  NFSe = &AOwner;
}

std::string TNFSeIniWriter::GerarArquivoIni() {
  rtl::TMemIniFile ini;
  if (NFSe->tpXML == TtpXML::txmlRPS) GravarSecoesRps(ini);
  else GravarSecoesNFSe(ini);

  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto = foundation::SubstituirTextoRapido(linhas.Text(), "\r\n\r\n", "\r\n");
  texto = foundation::SubstituirTextoRapido(texto, "OrvoDocO=", "; ");
  texto = foundation::SubstituirTextoRapido(texto, "OrvoDocI=", "; ");
  for (int n = 10; n >= 1; --n) texto = foundation::SubstituirTextoRapido(texto, "OrvoDocF" + std::to_string(n) + "=", "; ");
  return foundation::SubstituirTextoRapido(texto, "OrvoPularLinha=PL", "");
}

bool TNFSeIniWriter::SecaoOpcional(rtl::TMemIniFile& ini, std::string_view secao, std::string_view descricao,
                                   bool presente) {
  LSecao = secao;
  if (Documentar)
    ini.WriteString(LSecao, kComentarioOpcional, "Seção Opcional que contem dados " + std::string(descricao));
  return presente || GerarSecaoOpcional;
}

void TNFSeIniWriter::GravarSecao(rtl::TMemIniFile& ini, const Campos& campos) {
  GravarCampos(ini, LSecao, campos, Documentar);
  FecharSecao(ini);
}

void TNFSeIniWriter::FecharSecao(rtl::TMemIniFile& ini) { ini.WriteString(LSecao, kPularLinha, "PL"); }

void TNFSeIniWriter::ComentarIndice(rtl::TMemIniFile& ini, const Lista& lista) {
  if (!Documentar) return;
  const std::string maximo = std::to_string(MaximoDaLista(lista));
  const int digitos = static_cast<int>(maximo.size());
  ini.WriteString(NomeSecao(lista.nome, 1, digitos), kComentarioIndice,
                  "O Indice varia de " + NomeSecao("", 1, digitos) + " até " + maximo +
                      ", deve ser informado com " + std::to_string(digitos) + " digito(s).");
}

template <class Colecao, class Tabela>
void TNFSeIniWriter::GravarLista(rtl::TMemIniFile& ini, const Lista& lista, Colecao& colecao, Tabela tabela) {
  ComentarIndice(ini, lista);
  // The form names at most as many entries as the index width counts; later ones are left out.
  const int total = std::min(colecao.Count(), MaximoDaLista(lista));
  for (int i = 0; i < total; ++i) {
    LSecao = NomeSecao(lista.nome, i + 1, lista.largura);
    GravarSecao(ini, tabela(*colecao[i]));
  }
}

void TNFSeIniWriter::GravarSecoesRps(rtl::TMemIniFile& ini) {
  LSecao = "IdentificacaoNFSe";
  if (Documentar) ini.WriteString(LSecao, "OrvoDocF1", "RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal");
  ini.WriteString(LSecao, "TipoXML", "RPS");
  FecharSecao(ini);
  GravarSecoesComuns(ini, false);
}

void TNFSeIniWriter::GravarSecoesNFSe(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  LSecao = "IdentificacaoNFSe";
  GravarSecao(ini, CamposIdentificacaoNFSe(n, Owner()));
  LSecao = "Emitente";
  GravarSecao(ini, CamposEmitente(n));
  LSecao = "ValoresNFSe";
  GravarSecao(ini, CamposValoresNFSe(n));
  if (SecaoOpcional(ini, "NFSeCancelamento", "da NFSe Cancelamento.",
                    n.NfseCancelamento.DataHora > 0 || !EmBranco(n.MotivoCancelamento)))
    GravarSecao(ini, CamposNFSeCancelamento(n));
  GravarSecoesComuns(ini, true);
}

void TNFSeIniWriter::GravarSecoesComuns(rtl::TMemIniFile& ini, bool formaNFSe) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  LSecao = "IdentificacaoRps";
  GravarSecao(ini, CamposIdentificacaoRps(n, p));
  if (SecaoOpcional(ini, "NFSeSubstituicao", "da NFSe Substituição.", !EmBranco(n.subst.chSubstda)))
    GravarSecao(ini, CamposNFSeSubstituicao(n));
  if (SecaoOpcional(ini, "RpsSubstituido", "do RPS/DPS Substituido.", !n.RpsSubstituido.Numero.empty()))
    GravarSecao(ini, CamposRpsSubstituido(n, p));
  LSecao = "Prestador";
  GravarSecao(ini, CamposPrestador(n, p));
  if (SecaoOpcional(ini, "Tomador", "do Tomador.", !n.Tomador.IdentificacaoTomador.CpfCnpj.empty()))
    GravarSecao(ini, CamposTomador(n, p));
  if (SecaoOpcional(ini, "Intermediario", "do Intermediário.", !n.Intermediario.Identificacao.CpfCnpj.empty()))
    GravarSecao(ini, CamposIntermediario(n, p));
  GravarItens(ini);
  if (formaNFSe && SecaoOpcional(ini, "OrgaoGerador", "do Orgão Gerador.", !EmBranco(n.OrgaoGerador.Uf)))
    GravarSecao(ini, CamposOrgaoGerador(n));
  GravarValores(ini);
  GravarAtividades(ini);
  GravarListasPequenas(ini);
  GravarPagamento(ini);
}

// ---- Items ----------------------------------------------------------------------------------

void TNFSeIniWriter::GravarItens(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  ComentarIndice(ini, kItens);
  if (n.Servico.ItemServico.Count() == 0) {
    GravarItemDoServico(ini);
    return;
  }
  const int total = std::min(n.Servico.ItemServico.Count(), MaximoDoIndice(kItens.largura));
  for (int i = 0; i < total; ++i) {
    TItemServicoCollectionItem& item = *n.Servico.ItemServico[i];
    LSecao = NomeSecao(kItens.nome, i + 1, kItens.largura);
    GravarSecao(ini, CamposItem(item, n, Owner()));
    GravarEnderecoServico(ini, item.Endereco, i + 1);
  }
}

void TNFSeIniWriter::GravarEnderecoServico(rtl::TMemIniFile& ini, TEndereco& endereco, int numero) {
  ComentarIndice(ini, kEnderecoServico);
  LSecao = NomeSecao(kEnderecoServico.nome, numero, kEnderecoServico.largura);
  if (endereco.Endereco.empty() && !GerarSecaoOpcional) return;
  GravarSecao(ini, CamposEnderecoServico(endereco, Owner()));
}

// A note without items is written with one item made from its service data. The item is a
// temporary one: the note itself is left as it was.
void TNFSeIniWriter::GravarItemDoServico(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  TItemServicoCollectionItem item;
  item.Descricao = !s.Discriminacao.empty() ? s.Discriminacao : s.Descricao;
  item.ItemListaServico = s.ItemListaServico;
  item.xItemListaServico = s.xItemListaServico;
  item.CodigoCnae = s.CodigoCnae;
  item.Unidade.clear();
  item.ValorTaxaTurismo = v.ValorTaxaTurismo;
  item.AliqDeducoes = v.AliquotaDeducoes;
  item.ValorDeducoes = v.ValorDeducoes;
  item.xJustDeducao = v.JustificativaDeducao;
  item.ValorISS = v.ValorIss;
  item.Aliquota = v.Aliquota;
  item.BaseCalculo = v.BaseCalculo;
  item.DescontoIncondicionado = v.DescontoIncondicionado;
  item.DescontoCondicionado = v.DescontoCondicionado;
  item.AliqRetCSLL = v.AliquotaCsll;
  item.RetidoCSLL = v.RetidoCsll;
  item.ValorCSLL = v.ValorCsll;
  item.ValorBCPIS = v.BaseCalculoPisCofins;
  item.AliqRetPIS = v.AliquotaPis;
  item.RetidoPIS = v.RetidoPis;
  item.ValorPIS = v.ValorPis;
  item.ValorBCCOFINS = v.BaseCalculoPisCofins;
  item.AliqRetCOFINS = v.AliquotaCofins;
  item.RetidoCOFINS = v.RetidoCofins;
  item.ValorCOFINS = v.ValorCofins;
  item.AliqRetINSS = v.AliquotaInss;
  item.RetidoINSS = v.RetidoInss;
  item.ValorINSS = v.ValorInss;
  item.AliqRetIRRF = v.AliquotaIr;
  item.RetidoIRRF = v.RetidoIr;
  item.ValorIRRF = v.ValorIr;
  item.AliqRetCPP = v.AliquotaCpp;
  item.RetidoCPP = v.RetidoCpp;
  item.ValorCPP = v.ValorCpp;
  item.ValorRecebido = v.ValorRecebido > 0 ? v.ValorRecebido : v.ValorTotalRecebido;
  item.ValorTotal = v.ValorServicos;
  // The code of the place of service; the readers keep its name ("Sao Paulo/SP") apart.
  item.CodMunPrestacao = !s.CodigoMunicipio.empty() ? s.CodigoMunicipio : s.MunicipioPrestacaoServico;
  item.CodigoPais = s.CodigoPais;
  item.CodigoTributacaoMunicipio = s.CodigoTributacaoMunicipio;
  item.CodigoNBS = s.CodigoNBS;
  item.xNBS = n.infNFSe.xNBS;
  item.CodigoInterContr = s.CodigoInterContr;
  item.ResponsavelRetencao = s.ResponsavelRetencao;
  item.ExigibilidadeISS = s.ExigibilidadeISS;
  item.MunicipioIncidencia = s.MunicipioIncidencia;
  item.xMunicipioIncidencia = s.xMunicipioIncidencia;
  item.NumeroProcesso = s.NumeroProcesso;
  item.InfAdicional = s.InfAdicional;
  item.CodigoServicoNacional = s.CodigoServicoNacional;
  item.CodigoTributacaoNacional = s.CodigoTributacaoNacional;
  item.ValorISSRetido = v.ValorIssRetido;
  item.ValorTributavel = v.ValorTotalTributos;
  item.totalAproxTribServ = v.totalAproxTrib;
  item.xCodigoTributacaoMunicipio = s.xCodigoTributacaoMunicipio;
  item.IdentifNaoExigibilidade = s.IdentifNaoExigibilidade;
  item.TipoLancamento = s.TipoLancamento;
  item.Operacao = s.Operacao;
  item.Tributacao = s.Tributacao;
  item.CFPS = s.CFPS;
  item.ValorCargaTributaria = s.ValorCargaTributaria;
  item.PercentualCargaTributaria = s.PercentualCargaTributaria;
  item.FonteCargaTributaria = s.FonteCargaTributaria;
  item.PrestadoEmViasPublicas = s.PrestadoEmViasPublicas;
  item.LocalPrestacao = s.LocalPrestacao;
  item.xFormaPagamento = s.xFormaPagamento;
  item.cClassTrib = s.cClassTrib;
  item.INDOP = s.INDOP;
  item.IssRetido = v.IssRetido;
  item.OutrasRetencoes = v.valorOutrasRetencoes != 0 ? v.valorOutrasRetencoes : v.OutrasRetencoes;
  item.DescricaoOutrasRetencoes = v.DescricaoOutrasRetencoes;
  item.OutrosDescontos = v.OutrosDescontos;
  item.ValorRepasse = v.ValorRepasse;
  item.AliquotaSN = v.AliquotaSN;
  item.ValorLiquidoNfse = v.ValorLiquidoNfse != 0 ? v.ValorLiquidoNfse : v.ValorTotalNotaFiscal;
  item.IrrfIndenizacao = v.IrrfIndenizacao;
  item.RetencoesFederais = v.RetencoesFederais;
  item.ValorIPI = v.ValorIPI;
  item.ValorInicialCobrado = v.ValorInicialCobrado;
  item.ValorFinalCobrado = v.ValorFinalCobrado;

  LSecao = NomeSecao(kItens.nome, 1, kItens.largura);
  Campos campos = CamposItem(item, n, Owner());
  // The fixed values of an item made from the service, and the keys it leaves out.
  for (Campo& campo : campos) {
    const std::string_view chave = campo.chaves.front();
    if (chave == "TipoUnidade") campo = Fixo(chave, "2");
    else if (chave == "Tributavel" || chave == "TribMunPrestador") campo = Fixo(chave, "1");
    else if (chave == "ValorRecebido" && item.ValorRecebido <= 0) campo.escrever = nullptr;
    else if (chave == "CodMunPrestacao" && item.CodMunPrestacao.empty()) campo.escrever = nullptr;
  }
  GravarSecao(ini, campos);
  GravarEnderecoServico(ini, item.Endereco, 1);
}

// ---- Deduction documents, taxes and deductions --------------------------------------------

void TNFSeIniWriter::GravarValores(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  TValores& v = n.Servico.Valores;
  // Each deduction document is followed by its supplier, under the document's number.
  ComentarIndice(ini, kDocumentosDeducao);
  const int documentos = std::min(v.DocDeducao.Count(), MaximoDaLista(kDocumentosDeducao));
  for (int i = 0; i < documentos; ++i) {
    TDocDeducaoCollectionItem& doc = *v.DocDeducao[i];
    LSecao = NomeSecao(kDocumentosDeducao.nome, i + 1, kDocumentosDeducao.largura);
    GravarSecao(ini, CamposDocumentoDeducao(doc, p));
    ComentarIndice(ini, kFornecedor);
    LSecao = NomeSecao(kFornecedor.nome, i + 1, kFornecedor.largura);
    if (!doc.fornec.Identificacao.CpfCnpj.empty() || GerarSecaoOpcional) GravarSecao(ini, CamposFornecedor(doc.fornec));
  }
  const TtribMun& mun = v.tribMun;
  if (SecaoOpcional(ini, "tribMun", "de Tributação Municipal.",
                    mun.pAliq > 0 || mun.pRedBCBM > 0 || mun.vRedBCBM > 0 || mun.cPaisResult > 0))
    GravarSecao(ini, CamposTribMun(n));
  const TtribFed& fed = v.tribFed;
  if (SecaoOpcional(ini, "tribFederal", "de Tributação Federal.",
                    fed.pAliqPis > 0 || fed.pAliqCofins > 0 || fed.vRetIRRF > 0 || fed.vRetCP > 0 ||
                        fed.vRetCSLL > 0 || fed.CST != TCST::cstVazio))
    GravarSecao(ini, CamposTribFederal(n));
  LSecao = "totTrib";
  GravarSecao(ini, CamposTotTrib(n));
  GravarLista(ini, kDeducoes, n.Servico.Deducao,
              [&p](TDeducaoCollectionItem& d) { return CamposDeducao(d, p); });
}

// ---- Activities, small lists, payment ------------------------------------------------------

void TNFSeIniWriter::GravarAtividades(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  if (SecaoOpcional(ini, "LocacaoSubLocacao", "da Locação SubLocação.",
                    !s.Locacao.extensao.empty() || s.Locacao.nPostes > 0))
    GravarSecao(ini, CamposLocacao(n));
  if (SecaoOpcional(ini, "Rodoviaria", "da Rodoviaria.", !s.ExplRod.placa.empty()))
    GravarSecao(ini, CamposRodoviaria(n));
  if (SecaoOpcional(ini, "ComercioExterior", "do Comercio Exterior.",
                    s.comExt.tpMoeda != 0 || s.comExt.vServMoeda > 0))
    GravarSecao(ini, CamposComercioExterior(n));
  const TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  if (SecaoOpcional(ini, "ConstrucaoCivil", "da Construção Civil.",
                    !obra.CodigoObra.empty() || !obra.nCei.empty() || !obra.Endereco.CEP.empty()))
    GravarSecao(ini, CamposConstrucaoCivil(n, !obra.Endereco.Endereco.empty() || !obra.Endereco.CEP.empty() ||
                                                  GerarSecaoOpcional));
  if (SecaoOpcional(ini, "Evento", "do Evento.", !s.Evento.xNome.empty() || s.Evento.dtIni > 0 || s.Evento.dtFim > 0))
    GravarSecao(ini, CamposEvento(n));
  if (SecaoOpcional(ini, "InformacoesComplementares", "de Informações Complementares.",
                    !s.infoCompl.idDocTec.empty() || !s.infoCompl.docRef.empty() || !s.infoCompl.xInfComp.empty()))
    GravarSecao(ini, CamposInformacoesComplementares(n, Owner()));
  GravarLista(ini, kGItemPed, n.Servico.infoCompl.gItemPed, CamposGItemPed);
  GravarIBSCBS(ini);
}

// ---- Tax reform (IBS/CBS) ------------------------------------------------------------------

void TNFSeIniWriter::GravarIBSCBS(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  const TIBSCBSDPS& g = n.IBSCBS;
  // The group is there when it names a recipient, a property or a tax situation; the option of
  // the optional sections does not make it so.
  const bool presente = !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
                        !g.imovel.ender.endExt.cEndPost.empty() ||
                        g.valores.trib.gIBSCBS.CST != dfe::TCSTIBSCBS::cstNenhum;
  if (!presente) return;
  GravarSecaoIBSCBSDPS(ini, n.IBSCBS);
  GravarSecaoIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
}

void TNFSeIniWriter::GravarSecaoIBSCBSDPS(rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS) {
  LSecao = "IBSCBSDPS";
  GravarSecao(AINIRec, CamposIBSCBSDPS(IBSCBS));
  GravarLista(AINIRec, kGRefNFSe, IBSCBS.gRefNFSe, CamposGRefNFSe);
  if (SecaoOpcional(AINIRec, "Destinatario", "do Destinatário.", !IBSCBS.dest.CNPJCPF.empty() || !IBSCBS.dest.NIF.empty()))
    GravarSecao(AINIRec, CamposDestinatario(IBSCBS.dest));
  if (SecaoOpcional(AINIRec, "Imovel", "do Imovel.",
                    !IBSCBS.imovel.inscImobFisc.empty() || !IBSCBS.imovel.cCIB.empty()))
    GravarSecao(AINIRec, CamposImovel(IBSCBS.imovel));
  GravarSecaoValoresIBSCBS(AINIRec, IBSCBS.valores);
}

void TNFSeIniWriter::GravarSecaoValoresIBSCBS(rtl::TMemIniFile& AINIRec, Tvalorestrib& Valores) {
  GravarLista(AINIRec, kDocumentosIBSCBS, Valores.gReeRepRes.documentos, CamposDocumentoIBSCBS);
  TgIBSCBS& g = Valores.trib.gIBSCBS;
  LSecao = "gIBSCBS";
  GravarSecao(AINIRec, CamposGIBSCBS(g));
  LSecao = "gTribRegular";
  GravarSecao(AINIRec, CamposGTribRegular(g.gTribRegular));
  LSecao = "gDif";
  GravarSecao(AINIRec, CamposGDif(g.gDif));
}

void TNFSeIniWriter::GravarSecaoIBSCBSNFSe(rtl::TMemIniFile& ini, TIBSCBSNfse& IBSCBS) {
  LSecao = "IBSCBSNFSE";
  GravarSecao(ini, CamposIBSCBSNFSe(IBSCBS));
  LSecao = "IBSCBSValoresNFSE";
  GravarSecao(ini, CamposIBSCBSValoresNFSe(IBSCBS.valores));
  TtotCIBS& t = IBSCBS.totCIBS;
  LSecao = "TotCIBS";
  GravarSecao(ini, CamposTotCIBS(t));
  LSecao = "gTribRegularNFSe";
  GravarSecao(ini, CamposGTribRegularNFSe(t.gTribRegular));
  LSecao = "gTribCompraGov";
  GravarSecao(ini, CamposGTribCompraGov(t.gTribCompraGov));
  LSecao = "TotgIBS";
  GravarSecao(ini, CamposTotGIBS(t.gIBS));
  LSecao = "TotgCBS";
  GravarSecao(ini, CamposTotGCBS(t.gCBS));
}

void TNFSeIniWriter::GravarListasPequenas(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  // Rooms, expenses and generic fields are written for every provider; the comment names the
  // layout that uses them.
  ComentarIndice(ini, kQuartos);
  SecaoOpcional(ini, NomeSecao(kQuartos.nome, 1, kQuartos.largura), "dos Quartos - Provedor iiBrasil", true);
  GravarLista(ini, kQuartos, n.Quartos, CamposQuarto);
  ComentarIndice(ini, kDespesas);
  SecaoOpcional(ini, NomeSecao(kDespesas.nome, 1, kDespesas.largura),
                "das Despesas - Provedor Infisc (layout próprio)", true);
  GravarLista(ini, kDespesas, n.Despesa, CamposDespesa);
  ComentarIndice(ini, kGenericos);
  SecaoOpcional(ini, NomeSecao(kGenericos.nome, 1, kGenericos.largura),
                "dos Genericos - Provedor IPM (layout próprio)", true);
  GravarLista(ini, kGenericos, n.Genericos, CamposGenerico);
  GravarLista(ini, kImpostos, n.Servico.Imposto, CamposImposto);
  GravarLista(ini, kEmail, n.email, CamposEmail);
  if (SecaoOpcional(ini, "Transportadora", "da Transportadora.", !EmBranco(n.Transportadora.xCpfCnpjTrans)))
    GravarSecao(ini, CamposTransportadora(n));
}

void TNFSeIniWriter::GravarPagamento(rtl::TMemIniFile& ini) {
  TNFSe& n = *NFSe;
  const TCondicaoPagamento& c = n.CondicaoPagamento;
  if (SecaoOpcional(ini, "CondicaoPagamento", "da Condição de Pagamento.", c.QtdParcela > 0))
    GravarSecao(ini, CamposCondicaoPagamento(n, Owner(), c.DataVencimento > 0 || GerarSecaoOpcional));
  IOrvoNFSeXProvider& p = Owner();
  GravarLista(ini, kParcelas, n.CondicaoPagamento.Parcelas,
              [&p](TParcelasCollectionItem& parcela) { return CamposParcela(parcela, p); });
}

}  // namespace orvo::nfse

namespace orvo::nfse {

std::string TNFSeWClass::GerarIni() {
  TNFSeIniWriter escritor(*NFSe, Owner());
  escritor.IniParams = IniParams;
  escritor.GerarSecaoOpcional = Opcoes().GerarTodasSecoes;
  escritor.Documentar = Opcoes().Documentar;
  return escritor.GerarArquivoIni();
}

}  // namespace orvo::nfse

namespace orvo::nfse {

// The base writer's shorter tax-reform sections: the keys of the form's tables it keeps, in its
// own order, written plainly.
void TNFSeWClass::GravarSecaoIBSCBSDPS(rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS) {
  LSecao = "IBSCBSDPS";
  GravarCampos(AINIRec, LSecao,
               SelecionarCampos(CamposIBSCBSDPS(IBSCBS), {"finNFSe", "indFinal", "cIndOp", "tpOper", "tpEnteGov", "indDest"}),
               false);
  for (int i = 0; i < IBSCBS.gRefNFSe.Count(); ++i) {
    LSecao = NomeSecao(kGRefNFSe.nome, i + 1, kGRefNFSe.largura);
    GravarCampos(AINIRec, LSecao, CamposGRefNFSe(*IBSCBS.gRefNFSe[i]), false);
  }
  LSecao = "Destinatario";
  GravarCampos(AINIRec, LSecao,
               SelecionarCampos(CamposDestinatario(IBSCBS.dest),
                                {"CNPJCPF", "NIF", "cNaoNIF", "RazaoSocial", "CodigoMunicipio", "CEP", "CodigoPais",
                                 "xMunicipio", "UF", "Logradouro", "Numero", "Complemento", "Bairro", "Telefone",
                                 "Email", "InscricaoMunicipal", "InscricaoEstadual", "xPais", "TipoServico"}),
               false);
  LSecao = "Imovel";
  GravarCampos(AINIRec, LSecao, CamposImovel(IBSCBS.imovel), false);
  GravarSecaoValoresIBSCBS(AINIRec, IBSCBS.valores);
}

void TNFSeWClass::GravarSecaoValoresIBSCBS(rtl::TMemIniFile& AINIRec, Tvalorestrib& Valores) {
  for (int i = 0; i < Valores.gReeRepRes.documentos.Count(); ++i) {
    LSecao = NomeSecao(kDocumentosIBSCBS.nome, i + 1, kDocumentosIBSCBS.largura);
    Campos campos = CamposDocumentoIBSCBS(*Valores.gReeRepRes.documentos[i]);
    GravarCampos(AINIRec, LSecao, campos, false);
  }
  TgIBSCBS& g = Valores.trib.gIBSCBS;
  LSecao = "gIBSCBS";
  GravarCampos(AINIRec, LSecao, CamposGIBSCBS(g), false);
  LSecao = "gTribRegular";
  GravarCampos(AINIRec, LSecao, CamposGTribRegular(g.gTribRegular), false);
  LSecao = "gDif";
  GravarCampos(AINIRec, LSecao, CamposGDif(g.gDif), false);
}

}  // namespace orvo::nfse
