// nfse/xml/nfse_xml_writer.cpp — the base of the NFS-e note writers: options, identifiers,
// CNPJ/CPF elements, the description built from the service items, the service-item code
// formats, rate adjustment and the municipality and service-table look-ups.
#include "nfse/xml/nfse_xml_writer.h"

#include <algorithm>

#include "foundation/json.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/xml/nfse_tab_servicos.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

TNFSeWClass::TNFSeWClass(IOrvoNFSeXProvider& AOwner) : FpAOwner(&AOwner) {
  Opcoes();  // the layout's options object, made through CriarOpcoes
  TNFSeWClass::AjustarOpcoesGravacao();
}

TNFSeWClass::~TNFSeWClass() = default;

void TNFSeWClass::AjustarOpcoes() {
  AjustarOpcoesGravacao();
  if (FAjusteDaLinha) FAjusteDaLinha(*this);
}

std::unique_ptr<dfe::TOrvoXmlWriterOptions> TNFSeWClass::CriarOpcoes() {
  return std::make_unique<TXmlWriterOptions>();
}

std::string_view TNFSeWClass::QuebraLinhaDosCampos() {
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  // Asked for every field: the usual marker ("|", "\\n", ";") fails at its first character.
  for (const char c : quebra) {
    if (c != '\r' && c != '\n') return Opcoes().QuebraLinha;
  }
  return quebra.empty() ? std::string_view(Opcoes().QuebraLinha) : std::string_view(quebra);
}

bool TNFSeWClass::GerarXml() {
  throw EOrvoNFSeException(ClassName() + ".GerarXml, não implementado");
}

std::string TNFSeWClass::ObterNomeArquivo() {
  return foundation::FiltrarDigitos(NFSe ? NFSe->InfID.ID : std::string()) + ".xml";
}

std::string TNFSeWClass::ConteudoTxt() const { return FConteudoTxt.Text(); }

void TNFSeWClass::AjustarOpcoesGravacao() {
  const TOrvoNFSeXConfigParams& params = Owner().ConfigGeral().Params;
  FormatoEmissao = tcDatHor;
  FormatoCompetencia = tcDatHor;

  using enum TFormatoItemListaServico;
  FormatoItemListaServico = filsComFormatacao;
  if (params.TemParametro("NaoFormatarItemServico")) FormatoItemListaServico = filsSemFormatacao;
  if (params.TemParametro("NaoFormatarItemServicoSemZeroEsquerda")) {
    FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
  }
  if (params.TemParametro("FormatarItemServicoSemZeroEsquerda")) {
    FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  }
  if (params.TemParametro("FormatarItemServicoNaoSeAplica")) FormatoItemListaServico = filsNaoSeAplica;

  FormatoAliq = params.TemParametro("Aliquota2Casas") ? tcDe2 : tcDe4;
  DivAliq100 = params.TemParametro("Dividir100");

  NrMinExigISS = 1;
  NrMaxExigISS = 1;
  NrOcorrItemListaServico = 1;
  GerarIDRps = false;
  GerarNSRps = true;
  NrOcorrfinNFSe = 1;
  NrOcorrindFinal = 0;
  NrOcorrcIndOp = 1;
  NrOcorrtpOper = 0;
  NrOcorrindDest = 1;
  NrOcorrCST = 1;
  NrOcorrcCredPres = 0;
  NrOcorrCSTReg = 1;
  NrOcorrtpAmb = 1;
  NrOcorrnNFSe = 1;
  TagIBSCBS = "IBSCBS";
  TagCST = "CST";
  TagCSTReg = "CSTReg";
  GerarDest = true;
  GerarImovel = true;
  GerargReeRepRes = true;
  GerarTribRegular = true;
  GerargDif = true;
  IDNFSeVazio = false;
  IDDPSVazio = false;
  GerarIBSCBSNFSe = false;
  TamMinimo = 1;
}

std::string TNFSeWClass::IdDaForma(const TFormaDoId& AForma) {
  const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  std::string id(AForma.Prefixo);
  switch (AForma.Parte) {
    case TParteDoId::DigitosDoNumero: id += foundation::FiltrarDigitos(rps.Numero); break;
    case TParteDoId::Numero: id += rps.Numero; break;
    case TParteDoId::DigitosDoCnpjPrestador:
      id += foundation::FiltrarDigitos(NFSe->Prestador.IdentificacaoPrestador.CpfCnpj);
      break;
    case TParteDoId::Nenhuma: break;
  }
  if (AForma.Serie) id += rps.Serie;
  if (AForma.Tipo) id += Owner().TipoRPSToStr(rps.Tipo);
  return id;
}

void TNFSeWClass::DefinirIdRps() { NFSe->InfID.ID = IdDaForma(FormaIdRps); }

void TNFSeWClass::DefinirIdDeclaracao() { NFSe->InfID.ID = IdDaForma(FormaIdDeclaracao); }

TNFSeWClass::TNode TNFSeWClass::GravarCnpj(std::string_view ACNPJ) {
  return GerarCampo(tcStr, "#34", "Cnpj", 14, 14, 1, foundation::FiltrarDigitos(ACNPJ), "CNPJ(MF)");
}

TNFSeWClass::TNode TNFSeWClass::GravarCpfCnpj(std::string_view ACpfCnpj) {
  const std::string digitos = foundation::FiltrarDigitos(ACpfCnpj);
  TNode no = NovoElemento("CpfCnpj");
  if (digitos.size() > 11) {
    no->AppendChild(GravarCnpj(digitos));
  } else {
    AnexarCampo(*no, tcStr, "#34", "Cpf", 11, 11, 1, digitos, "CPF");
  }
  return no;
}

// The items become the description (replacing it) in the provider's format; the codes, rates and
// withholding flags come from the last item; each total still zero receives the items' sum.
void TNFSeWClass::MontarDiscriminacao() {
  TDadosServico& servico = NFSe->Servico;
  if (servico.ItemServico.Count() == 0) return;

  TValores soma;
  std::string texto;
  foundation::TOrvoJSONArray json;
  const char32_t decimal = Opcoes().DecimalChar;
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  auto numero = [decimal](double valor) { return foundation::FloatParaTextoComSeparador(valor, decimal); };

  for (int i = 0; i < servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *servico.ItemServico.Items(i);
    soma.QtdeDiaria += item.QtdeDiaria;
    soma.ValorTaxaTurismo += item.ValorTaxaTurismo;
    soma.ValorDeducoes += item.ValorDeducoes;
    soma.ValorRecebido += item.ValorRecebido;
    soma.ValorServicos += item.ValorTotal;
    soma.DescontoCondicionado += item.DescontoCondicionado;
    soma.DescontoIncondicionado += item.DescontoIncondicionado;
    soma.BaseCalculo += item.BaseCalculo;
    soma.ValorPis += item.ValorPIS;
    soma.ValorCofins += item.ValorCOFINS;
    soma.ValorInss += item.ValorINSS;
    soma.ValorIr += item.ValorIRRF;
    soma.ValorCsll += item.ValorCSLL;
    soma.ValorIss += item.ValorISS;
    soma.ValorIssRetido += item.ValorISSRetido;

    switch (FormatoDiscriminacao) {
      case TFormatoDiscriminacao::fdTabulado:
        texto += "[[Descricao=" + item.Descricao + "][ItemServico=" + item.ItemListaServico +
                 "][Quantidade=" + numero(item.Quantidade) + "][ValorUnitario=" + numero(item.ValorUnitario) +
                 "][ValorServico=" + numero(item.ValorTotal) + "][ValorBaseCalculo=" + numero(item.BaseCalculo) +
                 "][Aliquota=" + numero(item.Aliquota) +
                 "][DescontoIncondicionado=" + numero(item.DescontoIncondicionado) + "]]";
        break;
      case TFormatoDiscriminacao::fdJson: {
        // Strict JSON: escaped texts and a point as decimal separator, as the reader parses it.
        auto objeto = std::make_unique<foundation::TOrvoJSONObject>();
        objeto->AddPair("Descricao", std::string_view(item.Descricao), true)
            .AddPair("ItemServico", std::string_view(item.ItemListaServico), true)
            .AddPairGeneralNumber("Quantidade", item.Quantidade)
            .AddPairGeneralNumber("ValorUnitario", item.ValorUnitario)
            .AddPairGeneralNumber("ValorServico", item.ValorTotal)
            .AddPairGeneralNumber("ValorBaseCalculo", item.BaseCalculo)
            .AddPairGeneralNumber("Aliquota", item.Aliquota);
        json.AddElementJSON(std::move(objeto));
        break;
      }
      default: texto += quebra + item.Descricao; break;
    }
  }

  switch (FormatoDiscriminacao) {
    case TFormatoDiscriminacao::fdTabulado: servico.Discriminacao = "{" + texto + "}"; break;
    case TFormatoDiscriminacao::fdJson: servico.Discriminacao = json.ToJSON(); break;
    default: servico.Discriminacao = texto; break;
  }

  const TItemServicoCollectionItem& ultimo = *servico.ItemServico.Items(servico.ItemServico.Count() - 1);
  servico.CodigoMunicipio = std::to_string(ultimo.CodigoMunicipio);
  servico.CodigoPais = ultimo.CodigoPais;
  servico.ItemListaServico = ultimo.ItemListaServico;
  servico.xItemListaServico = ultimo.xItemListaServico;
  servico.CodigoTributacaoMunicipio = ultimo.CodigoTributacaoMunicipio;
  servico.CodigoNBS = ultimo.CodigoNBS;
  NFSe->infNFSe.xNBS = ultimo.xNBS;
  servico.CodigoInterContr = ultimo.CodigoInterContr;
  servico.CodigoCnae = ultimo.CodigoCnae;
  servico.ResponsavelRetencao = ultimo.ResponsavelRetencao;
  servico.ExigibilidadeISS = ultimo.ExigibilidadeISS;
  servico.MunicipioIncidencia = ultimo.MunicipioIncidencia;
  servico.xMunicipioIncidencia = ultimo.xMunicipioIncidencia;
  servico.NumeroProcesso = ultimo.NumeroProcesso;
  servico.InfAdicional = ultimo.InfAdicional;
  servico.CodigoServicoNacional = ultimo.CodigoServicoNacional;
  servico.CodigoTributacaoNacional = ultimo.CodigoTributacaoNacional;

  TValores& valores = servico.Valores;
  valores.Aliquota = ultimo.Aliquota;
  valores.AliquotaDeducoes = ultimo.AliqDeducoes;
  valores.AliquotaPis = ultimo.AliqRetPIS;
  valores.AliquotaCofins = ultimo.AliqRetCOFINS;
  valores.AliquotaInss = ultimo.AliqRetINSS;
  valores.AliquotaIr = ultimo.AliqRetIRRF;
  valores.AliquotaCsll = ultimo.AliqRetCSLL;
  valores.RetidoCsll = ultimo.RetidoCSLL;
  valores.RetidoPis = ultimo.RetidoPIS;
  valores.RetidoCofins = ultimo.RetidoCOFINS;
  valores.RetidoInss = ultimo.RetidoINSS;
  valores.RetidoIr = ultimo.RetidoIRRF;
  valores.RetidoCpp = ultimo.RetidoCPP;

  auto completar = [](double& valor, double total) {
    if (valor == 0) valor = total;
  };
  completar(valores.QtdeDiaria, soma.QtdeDiaria);
  completar(valores.ValorTaxaTurismo, soma.ValorTaxaTurismo);
  completar(valores.ValorDeducoes, soma.ValorDeducoes);
  completar(valores.ValorRecebido, soma.ValorRecebido);
  completar(valores.ValorServicos, soma.ValorServicos);
  completar(valores.DescontoCondicionado, soma.DescontoCondicionado);
  completar(valores.DescontoIncondicionado, soma.DescontoIncondicionado);
  completar(valores.BaseCalculo, soma.BaseCalculo);
  completar(valores.ValorPis, soma.ValorPis);
  completar(valores.ValorCofins, soma.ValorCofins);
  completar(valores.ValorInss, soma.ValorInss);
  completar(valores.ValorIr, soma.ValorIr);
  completar(valores.ValorCsll, soma.ValorCsll);
  completar(valores.ValorIss, soma.ValorIss);
  completar(valores.ValorIssRetido, soma.ValorIssRetido);
}

std::string FormatarItemServico(std::string_view ACodigo) {
  std::string numero = foundation::FiltrarDigitos(ACodigo);
  const bool longo = numero.size() > 4;
  // The code's number: leading zeros do not count, then padded (a longer one keeps its first six).
  numero.erase(0, numero.find_first_not_of('0') == std::string::npos ? numero.size() : numero.find_first_not_of('0'));
  const size_t tamanho = longo ? 6 : 4;
  if (numero.size() < tamanho) numero.insert(0, tamanho - numero.size(), '0');
  numero.resize(longo ? 6 : std::max<size_t>(numero.size(), 4));
  if (longo) return numero.substr(0, 2) + "." + numero.substr(2, 2) + "." + numero.substr(4, 2);
  return numero.substr(0, 2) + "." + numero.substr(2, 2);
}

std::string TNFSeWClass::AplicarFormatoItemServico(std::string_view ACodigo, TFormatoItemListaServico AFormato) {
  using enum TFormatoItemListaServico;
  if (AFormato == filsNaoSeAplica) return std::string(ACodigo);
  std::string codigo = FormatarItemServico(ACodigo);
  if (AFormato == filsSemFormatacao || AFormato == filsSemFormatacaoSemZeroEsquerda) {
    codigo = foundation::FiltrarDigitos(codigo);
  }
  if ((AFormato == filsComFormatacaoSemZeroEsquerda || AFormato == filsSemFormatacaoSemZeroEsquerda) &&
      !codigo.empty() && codigo.front() == '0') {
    codigo.erase(0, 1);
  }
  return codigo;
}

double TNFSeWClass::AjustarAliquota(bool ADividir, double AAliquota) {
  double aliquota = AAliquota < 1 ? AAliquota * 100 : AAliquota;
  if (ADividir) aliquota /= 100;
  return aliquota;
}

void TNFSeWClass::LerMunicipioIbge(int ACodigo, std::string& AUF, std::string& ANome) const {
  LerMunicipioDaTabela(IniParams, ACodigo, AUF, ANome);
}

void TNFSeWClass::CarregarIniParamsTab(bool ASomenteUmaVez) {
  if (ASomenteUmaVez && FIniParamsTabCarregado) return;
  FTabServicos.Carregar();
  FIniParamsTabCarregado = true;
}

std::string TNFSeWClass::BuscarDescricaoServico(std::string_view ACodigo) {
  return FTabServicos.Descricao(ACodigo, ParamsTabW, Owner().ConfigGeral());
}

}  // namespace orvo::nfse
