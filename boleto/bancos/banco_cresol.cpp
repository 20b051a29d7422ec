// boleto/bancos/banco_cresol.cpp — Cresol under its own number: identity, printed nosso número,
// fine code, the CNAB 240 remittance segments and the CNAB 240 return reader.
#include "boleto/bancos/banco_cresol.h"

#include <string_view>
#include <utility>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::AlfanumericoMaiusculo;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The bank's name as the CNAB 240 file header carries it.
constexpr const char* kNomeCresolHeader240 = "CRESOL CONFEDERAÇÃO";

std::string data_cresol(TDateTime data) { return DataCnab(data, "ddmmyyyy"); }

}  // namespace

TOrvoBancoCresol::TOrvoBancoCresol(TOrvoBanco& AOwner) : TOrvoBancoCresolSCRS(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoCresol).Valores);
  fpCodigosMoraAceitos = "012";
  fpLayoutVersaoArquivo = 84;
  fpLayoutVersaoLote = 42;
}

std::string TOrvoBancoCresol::DefineCodigoTipoMulta(TOrvoTitulo& ATitulo) {
  if (ATitulo.PercentualMulta <= 0) return "1";
  return ATitulo.MultaValorFixo ? "1" : "2";
}

int TOrvoBancoCresol::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 71; }

std::string TOrvoBancoCresol::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoCresol::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  struct RestaurarNome {
    std::string& nome;
    std::string anterior;
    ~RestaurarNome() { nome = std::move(anterior); }
  } restaurar{fpNome, fpNome};
  fpNome = kNomeCresolHeader240;
  return TOrvoBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

std::string TOrvoBancoCresol::MovimentoRemessa240(TOrvoTitulo& ATitulo) {
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaCancelarInstrucaoProtesto: return "11";
    default: return "01";
  }
}

std::string TOrvoBancoCresol::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const std::string movimento = MovimentoRemessa240(ATitulo);
  // The payer's person follows the length of its document: more than 11 letters and digits is a
  // company.
  TOrvoSacado& sacado = ATitulo.Sacado();
  sacado.Pessoa = rtl::Utf8Length(AlfanumericoMaiusculo(sacado.CNPJCPF)) > 11 ? pJuridica : pFisica;
  if (ATitulo.CodigoMora().empty() && ATitulo.ValorMoraJuros > 0) {
    if (ATitulo.CodigoMoraJuros == cjValorDia)
      ATitulo.SetCodigoMora("1");
    else if (ATitulo.CodigoMoraJuros == cjTaxaMensal)
      ATitulo.SetCodigoMora("2");
    else
      throw EOrvoBoleto(foundation::TextoNativo("Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !"));
  }
  int sequencia = QtdRegsLote;
  std::string texto = SegmentoP(ATitulo, ++sequencia, movimento);
  texto += "\r\n" + SegmentoQ(ATitulo, ++sequencia, movimento);
  if (ATitulo.TipoDesconto2 != tdNaoConcederDesconto || ATitulo.TipoDesconto3 != tdNaoConcederDesconto ||
      ATitulo.PercentualMulta > 0)
    texto += "\r\n" + SegmentoR(ATitulo, ++sequencia, movimento);
  // Every segment was built: only now does the count move.
  QtdRegsLote = sequencia;
  return texto;
}

namespace {

std::vector<TCampoCnab> inicio_segmento_cresol(int sequencia, const char* segmento, const std::string& movimento) {
  return {CampoFixo(1, "133"),      CampoFixo(4, "0001"),
          CampoFixo(8, "3"),        CampoFixo(9, InteiroComZeros(sequencia, 5)),
          CampoFixo(14, segmento),  CampoBrancos(15, 1),
          CampoFixo(16, movimento)};
}

std::string centavos_cresol(Currency valor, int largura, std::string_view campo) { return CentavosCnab(valor, largura, campo); }

std::string centavos_positivos_cresol(Currency valor, std::string_view campo) {
  return valor > Currency() ? CentavosCnab(valor, 15, campo) : std::string(15, '0');
}

}  // namespace

std::string TOrvoBancoCresol::SegmentoP(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  std::string nosso_numero = ATitulo.NossoNumero();
  if (nosso_numero.find_first_not_of('0') != std::string::npos) nosso_numero += CalcularDigitoVerificador(ATitulo);
  std::string emissao;
  switch (cedente.ResponEmissao) {
    case tbBancoEmite: emissao = "1"; break;
    case tbBancoReemite: emissao = "3"; break;
    case tbBancoNaoReemite: emissao = "4"; break;
    // The beneficiary prints the slips (also on forms the bank pre-issued).
    default: emissao = "2"; break;
  }
  std::string especie = "99";
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"CH", "01"}, {"DM", "02"}, {"DMI", "02"}, {"DS", "04"}, {"DSI", "04"}, {"DR", "06"},
      {"LC", "07"}, {"NP", "12"}, {"RC", "17"},  {"ND", "19"}, {"BDP", "32"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (ATitulo.EspecieDoc == sigla) especie = codigo;
  const bool protesto = ATitulo.DiasDeProtesto() > 0;
  const bool mora = ATitulo.ValorMoraJuros > 0;
  const bool desconto = ATitulo.ValorDesconto > Currency();
  std::vector<TCampoCnab> p = inicio_segmento_cresol(Sequencia, "P", Movimento);
  p.insert(p.end(),
           {CampoNumero(18, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoFixo(23, "0"),
            CampoNumero(24, 12, FiltrarDigitos(cedente.Conta()), "Conta"),
            CampoTexto(36, 1, cedente.ContaDigito.empty() ? std::string("0") : cedente.ContaDigito), CampoBrancos(37, 1),
            CampoFixo(38, "00000000"), CampoNumero(46, 12, nosso_numero, "NossoNumero"), CampoTexto(58, 1, ATitulo.Carteira()),
            CampoFixo(59, "00"), CampoFixo(61, emissao), CampoFixo(62, DefineCodigoDistribuicaoBoleto(ATitulo)),
            CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, data_cresol(ATitulo.Vencimento())),
            CampoFixo(86, centavos_cresol(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "00000"), CampoBrancos(106, 1),
            CampoFixo(107, especie), CampoFixo(109, DefineLetraAceite(ATitulo)),
            CampoFixo(110, data_cresol(ATitulo.DataDocumento)),
            CampoFixo(118, ATitulo.CodigoMora().empty() ? std::string("0") : ATitulo.CodigoMora().substr(0, 1)),
            CampoFixo(119, mora ? data_cresol(ATitulo.DataMoraJuros) : std::string(8, '0')),
            CampoFixo(127, NumeroNoCampo(mora ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0, 15, "ValorMoraJuros")),
            CampoTexto(142, 1, TipoDescontoToString(ATitulo.TipoDesconto)),
            CampoFixo(143, desconto ? data_cresol(ATitulo.DataDesconto) : std::string(8, '0')),
            CampoFixo(151, centavos_positivos_cresol(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(166, centavos_cresol(ATitulo.ValorIOF, 15, "ValorIOF")),
            CampoFixo(181, centavos_cresol(ATitulo.ValorAbatimento, 15, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
            CampoFixo(221, protesto ? "1" : "3"),
            CampoFixo(222, protesto ? NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : std::string("00")),
            CampoFixo(224, "0"), CampoBrancos(225, 3), CampoFixo(228, "09"), CampoFixo(230, std::string(11, '0'))});
  return MontarRegistroCnab(p, 240);
}

std::string TOrvoBancoCresol::SegmentoQ(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const TOrvoSacado& sacado = ATitulo.Sacado();
  std::vector<TCampoCnab> q = inicio_segmento_cresol(Sequencia, "Q", Movimento);
  q.insert(q.end(),
           {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
            CampoTexto(34, 40, sacado.NomeSacado),
            CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
            CampoTexto(114, 15, sacado.Bairro),
            // The CEP's digits only: a dash kept in the field would push its last digit out.
            CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"), CampoTexto(137, 15, sacado.Cidade),
            CampoTexto(152, 2, sacado.UF), CampoFixo(154, "0"), CampoFixo(155, std::string(15, '0')),
            CampoBrancos(170, 40), CampoFixo(210, "000"), CampoBrancos(213, 28)});
  return MontarRegistroCnab(q, 240);
}

std::string TOrvoBancoCresol::SegmentoR(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const auto desconto = [](TOrvoTipoDesconto tipo, TDateTime data, Currency valor, int posicao, const char* campo) {
    const bool ha = tipo != tdNaoConcederDesconto;
    return std::vector<TCampoCnab>{
        CampoFixo(posicao + 1, ha ? data_cresol(data) : std::string(8, '0')),
        CampoFixo(posicao + 9, ha ? centavos_positivos_cresol(valor, campo) : std::string(15, '0'))};
  };
  std::vector<TCampoCnab> r = inicio_segmento_cresol(Sequencia, "R", Movimento);
  r.push_back(CampoTexto(18, 1, TipoDescontoToString(ATitulo.TipoDesconto2)));
  for (TCampoCnab& c : desconto(ATitulo.TipoDesconto2, ATitulo.DataDesconto2, ATitulo.ValorDesconto2, 18, "ValorDesconto2"))
    r.push_back(std::move(c));
  r.push_back(CampoTexto(42, 1, TipoDescontoToString(ATitulo.TipoDesconto3)));
  for (TCampoCnab& c : desconto(ATitulo.TipoDesconto3, ATitulo.DataDesconto3, ATitulo.ValorDesconto3, 42, "ValorDesconto3"))
    r.push_back(std::move(c));
  const bool multa = ATitulo.PercentualMulta > 0;
  r.insert(r.end(), {CampoFixo(66, DefineCodigoTipoMulta(ATitulo)), CampoFixo(67, DefineDataInicioMulta(ATitulo)),
                     CampoFixo(75, NumeroNoCampo(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15, "PercentualMulta")),
                     CampoBrancos(90, 110), CampoFixo(200, "00000000"), CampoFixo(208, "000"),
                     CampoFixo(211, "00000"), CampoBrancos(216, 1), CampoFixo(217, std::string(12, '0')),
                     CampoBrancos(229, 2), CampoFixo(231, "0"), CampoBrancos(232, 9)});
  return MontarRegistroCnab(r, 240);
}

// ---- CNAB 240 return ---------------------------------------------------------------------------

void TOrvoBancoCresol::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  if (NumeroBancoRetorno(header, 1) != fpNumero)
    throw EOrvoBoleto(foundation::TextoNativo(boleto.NomeArqRetorno + "não" + "é um arquivo de retorno do " + fpNome));
  // A file date that is no date refuses the file naming the line, as every field that does not read.
  const TDateTime data_arquivo = DataRetorno(header, 144, 8);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string inscricao =
      AlfanumericoMaiusculo(Copiar(header, 18, 1) == "2" ? Copiar(header, 19, 14) : Copiar(header, 22, 11));
  const std::string convenio = rtl::Trim(Copiar(header, 33, 20));
  boleto.DataArquivo = data_arquivo;
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  ValidarDadosRetorno("", "", inscricao, false);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    try {
      cedente.SetCNPJCPF(inscricao);
    } catch (const std::exception&) {
      throw EOrvoBoleto("Linha 1 do arquivo de retorno: CNPJ\\CPF: " + inscricao +
                        " do arquivo não é um documento válido.");
    }
    cedente.Convenio = convenio;
    cedente.SetAgencia(rtl::Trim(Copiar(header, 53, 5)));
    cedente.AgenciaDigito = rtl::Trim(Copiar(header, 58, 1));
    cedente.SetConta(rtl::Trim(Copiar(header, 59, 12)));
    cedente.ContaDigito = rtl::Trim(Copiar(header, 71, 1));
    cedente.TipoInscricao = Copiar(header, 18, 1) == "1" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  const bool em_400 = boleto.LayoutRemessa == c400;
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      const std::string carac = Copiar(linha, 58, 1);
      if (FiltrarDigitos(carac) != carac || carac.empty())
        throw EOrvoCampoRetorno(linha, "característica do título \"" + carac + "\" na posição 58 do arquivo " +
                                           boleto.NomeArqRetorno + " não é um número.");
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = Copiar(linha, 106, 25);
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetCarteira(Copiar(linha, em_400 ? 22 : 39, 2));
      switch (carac[0]) {
        case '1': t.CaracTitulo = tcSimples; break;
        case '2': t.CaracTitulo = tcVinculada; break;
        case '3': t.CaracTitulo = tcCaucionada; break;
        case '4': t.CaracTitulo = tcDescontada; break;
        case '5': t.CaracTitulo = tcVendor; break;
        default: break;
      }
      if (const TDateTime vencimento = DataRetorno(linha, 74, 8); vencimento > 0) t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, DefinePosicaoNossoNumeroRetorno(), 11)));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      for (int pos = 214; pos <= 222; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        if (rtl::Trim(motivo).empty() || motivo == "00") continue;
        t.MotivoRejeicaoComando().Add(motivo);
        // The bank publishes no text for these codes by number: the description stays empty.
        t.DescricaoMotivoRejeicaoComando().Add(
            DescricaoMotivoRetorno(*this, t.OcorrenciaOriginal().Tipo, motivo));
      }
      continue;
    }
    if (!titulo) continue;  // a segment before the first T belongs to no title (a U there refuses the file)
    ExigirLarguraLinha(linha, i, 240);
    if (segmento != "U") continue;
    LerValoresSegmentoU(linha, *titulo);
    titulo->ValorRecebido = ValorRetorno(linha, 78, 15);
    if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) titulo->DataOcorrencia = data;
  }
}

}  // namespace orvo::boleto
