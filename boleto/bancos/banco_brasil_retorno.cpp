// boleto/bancos/banco_brasil_retorno.cpp — Banco do Brasil: the readers of the CNAB 400 return
// (the forms of a short convênio and of a 7-character one) and of the CNAB 240 return.
#include <string>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// While a reader runs the bank's maximum nosso número shows the width of the file's field; it
// is 10 again afterwards, whether the reading ended well or not.
class TamanhoNossoNumeroDuranteLeitura {
 public:
  TamanhoNossoNumeroDuranteLeitura(TOrvoBanco& banco, int tamanho) : banco_(banco) {
    banco_.SetTamanhoMaximoNossoNum(tamanho);
  }
  ~TamanhoNossoNumeroDuranteLeitura() { banco_.SetTamanhoMaximoNossoNum(10); }
  TamanhoNossoNumeroDuranteLeitura(const TamanhoNossoNumeroDuranteLeitura&) = delete;
  TamanhoNossoNumeroDuranteLeitura& operator=(const TamanhoNossoNumeroDuranteLeitura&) = delete;

 private:
  TOrvoBanco& banco_;
};

// The integer of a field that must hold one; anything else names the line.
int inteiro_exigido_bb(const std::string& linha, int indice, int pos, int n, const char* campo) {
  const std::string texto = rtl::Trim(Copiar(linha, pos, n));
  const int valor = foundation::FiltrarDigitos(texto) == texto ? InteiroRetorno(linha, pos, n, -1) : -1;
  if (valor < 0)
    throw EOrvoBoleto("Linha " + std::to_string(indice + 1) + " do arquivo de retorno: " + campo + " \"" +
                      Copiar(linha, pos, n) + "\" inválido.");
  return valor;
}

void exigir_banco_bb(TOrvoBoleto& boleto, const std::string& numero, int banco, const std::string& nome, bool cnab240) {
  int32_t lido = -1;
  if (!rtl::TryStrToInt(numero, lido)) lido = -1;
  if (lido != banco)
    throw foundation::EOrvoException(cnab240 ? boleto.NomeArqRetorno + "não" + "é um arquivo de retorno do " + nome
                                             : boleto.NomeArqRetorno + "não é um arquivo de retorno do " + nome);
}

}  // namespace

void TOrvoBancoBrasil::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  ExigirLarguraLinha(ARetorno[0], 0, 400);
  TOrvoBoleto& boleto = Boleto();
  if (boleto.LeCedenteRetorno) {
    const std::string& header = ARetorno[0];
    boleto.Cedente().Convenio = InteiroRetorno(header, 41, 6, 0) != 0 ? rtl::Trim(Copiar(header, 41, 6))
                                                                     : rtl::Trim(Copiar(header, 150, 7));
  }
  if (rtl::Utf8Length(rtl::Trim(boleto.Cedente().Convenio)) > 6)
    LerRetorno400Convenio7(ARetorno);
  else
    LerRetorno400Convenio6(ARetorno);
}

namespace {

// The fields both CNAB 400 forms read at the same positions.
void campos_comuns_400_bb(TOrvoTitulo& titulo, const std::string& linha) {
  if (const TDateTime data = DataRetorno(linha, 111, 6); data > 0) titulo.DataOcorrencia = data;
  if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) titulo.SetVencimento(data);
  titulo.SetValorDocumento(ValorRetorno(linha, 153, 13));
  titulo.ValorIOF = ValorRetorno(linha, 215, 13);
  titulo.ValorAbatimento = ValorRetorno(linha, 228, 13);
  titulo.ValorDesconto = ValorRetorno(linha, 241, 13);
  titulo.ValorRecebido = ValorRetorno(linha, 254, 13);
  titulo.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
  titulo.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
  titulo.NumeroDocumento = Copiar(linha, 117, 10);
  titulo.SetCarteira(Copiar(linha, 107, 2));
  titulo.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
  titulo.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
  if (InteiroRetorno(linha, 176, 6, 0) != 0) titulo.DataCredito = DataRetorno(linha, 176, 6);
}

bool eh_liquidacao_bb(int ocorrencia) {
  return ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 ||
         ocorrencia == 46;
}

// The beneficiary of a CNAB 400 header: checked against the component's, or taken from it.
void cedente_400_bb(TOrvoBancoClass& banco, TOrvoBoleto& boleto, const std::string& header, int pos_convenio,
                    int n_convenio) {
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string conta = rtl::Trim(Copiar(header, 32, 8));
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  banco.ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno) return;
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string convenio = rtl::Trim(Copiar(header, pos_convenio, n_convenio));
  cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = Copiar(header, 31, 1);
  cedente.SetConta(conta);
  cedente.ContaDigito = Copiar(header, 40, 1);
  cedente.CodigoCedente = convenio;
  cedente.Convenio = convenio;
}

}  // namespace

namespace {

// Both CNAB 400 forms: a short convênio reads records "1" with the nosso número at 63-73 or 69-73
// and one reason at 81-82; a 7-character one reads records "7" and "1", the number at 71-80, the
// reason at 87-88 and the title's kind at 81 of a record "7".
void ler_retorno_400_bb(TOrvoBancoBrasil& banco, TOrvoBoleto& boleto, rtl::TStringList& ARetorno, bool forma7) {
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  exigir_banco_bb(boleto, Copiar(header, 77, 3), banco.Numero(), banco.Nome(), false);
  const TamanhoNossoNumeroDuranteLeitura tamanho(banco.OrvoBanco(), forma7 ? 20 : 11);
  cedente_400_bb(banco, boleto, header, forma7 ? 150 : 41, forma7 ? 7 : 6);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo != "1" && !(forma7 && tipo == "7")) continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
    titulo.SeuNumero = forma7 ? Copiar(linha, 39, 25) : Copiar(linha, 38, 25);
    const int ocorrencia = inteiro_exigido_bb(linha, i, 109, 2, "código de ocorrência");
    const TOrvoTipoOcorrencia tipo_ocorrencia = banco.CodOcorrenciaToTipo(ocorrencia);
    titulo.OcorrenciaOriginal().Tipo = tipo_ocorrencia;
    campos_comuns_400_bb(titulo, linha);
    if (eh_liquidacao_bb(ocorrencia)) {
      titulo.CodigoLiquidacao = forma7 ? Copiar(linha, 109, 2) : std::to_string(ocorrencia);
      titulo.CodigoLiquidacaoDescricao = banco.TipoOcorrenciaToDescricao(tipo_ocorrencia);
    }
    const bool com_motivo = (ocorrencia >= 2 && ocorrencia <= 10) ||
                            (forma7 ? ocorrencia == 85 || ocorrencia == 86 : ocorrencia >= 85);
    if (com_motivo) {
      const int pos = forma7 ? 87 : 81;
      titulo.MotivoRejeicaoComando().Add(Copiar(linha, pos, 2));
      titulo.DescricaoMotivoRejeicaoComando().Add(
          forma7 ? DescricaoMotivoRetorno(banco, tipo_ocorrencia, Copiar(linha, pos, 2))
                 : banco.CodMotivoRejeicaoToDescricao(tipo_ocorrencia, inteiro_exigido_bb(linha, i, pos, 2, "motivo")));
    }
    if (tipo == "7") {
      const std::string carac = Copiar(linha, 81, 1);
      titulo.CaracTitulo = carac == "2"   ? tcVinculada
                           : carac == "4" ? tcDescontada
                           : carac == "7" ? tcDiretaEspecial
                           : carac == "8" ? tcVendor
                                          : tcSimples;
    }
    if (forma7)
      titulo.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 71, 10)));
    else
      titulo.SetNossoNumero(NossoNumeroRetorno(
          linha, banco.CalcularTamMaximoNossoNumero(titulo.Carteira(), "") == 11 ? Copiar(linha, 63, 11)
                                                                                 : Copiar(linha, 69, 5)));
  }
}

}  // namespace

void TOrvoBancoBrasil::LerRetorno400Convenio6(rtl::TStringList& ARetorno) {
  ler_retorno_400_bb(*this, Boleto(), ARetorno, false);
}

void TOrvoBancoBrasil::LerRetorno400Convenio7(rtl::TStringList& ARetorno) {
  ler_retorno_400_bb(*this, Boleto(), ARetorno, true);
}

std::string TOrvoBancoBrasil::LerNossoNumeroSegmentoT(const std::string& Convenio, const std::string&,
                                                       const std::string& ALinha) {
  const int l = rtl::Utf8Length(Convenio);
  if (l == 6 && rtl::Trim(Copiar(ALinha, 38, 20)).size() == 17) return Copiar(ALinha, 38, 17);
  if (l == 5 || l == 6) return Copiar(ALinha, 44, 5);
  if (l == 7) return Copiar(ALinha, 45, 10);
  if (l >= 8) return Copiar(ALinha, 38, 20);
  return Copiar(ALinha, 42, 7);
}

void TOrvoBancoBrasil::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  exigir_banco_bb(boleto, Copiar(header, 1, 3), fpNumero, fpNome, true);
  const TamanhoNossoNumeroDuranteLeitura tamanho(fpAOwner, 20);

  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const bool pessoa_fisica = Copiar(header, 18, 1) == "1";
  const std::string documento = pessoa_fisica ? foundation::FiltrarLetrasEDigitos(Copiar(header, 22, 11))
                                              : foundation::FiltrarLetrasEDigitos(Copiar(header, 19, 14));
  ValidarDadosRetorno("", "", documento);
  if (boleto.LeCedenteRetorno) {
    cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    cedente.Nome = rtl::Trim(Copiar(header, 73, 30));
    CNPJCPFRetorno(cedente, header, documento);
    cedente.Convenio = rtl::Trim(foundation::RemoverZerosIniciais(Copiar(header, 33, 9)));
    cedente.SetAgencia(rtl::Trim(Copiar(header, 53, 5)));
    cedente.AgenciaDigito = Copiar(header, 58, 1);
    cedente.SetConta(rtl::Trim(Copiar(header, 59, 12)));
    cedente.ContaDigito = Copiar(header, 71, 1);
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      titulo = boleto.CriarTituloNaLista();
      titulo->SeuNumero = Copiar(linha, 106, 25);
      titulo->NumeroDocumento = Copiar(linha, 59, 15);
      titulo->SetCarteira(Copiar(linha, 58, 1));
      if (const TDateTime data = DataRetorno(linha, 74, 8); data > 0) titulo->SetVencimento(data);
      titulo->SetValorDocumento(ValorRetorno(linha, 82, 15));
      titulo->SetNossoNumero(
          NossoNumeroRetorno(linha, LerNossoNumeroSegmentoT(cedente.Convenio, titulo->Carteira(), linha)));
      titulo->ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      titulo->OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(inteiro_exigido_bb(linha, i, 16, 2, "código de movimento"));
      for (int pos = 214; pos <= 222; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        if (rtl::Trim(motivo).empty()) continue;
        // The letter reasons "A1" to "A9" follow the numbered ones as 101 to 109.
        const TOrvoTipoOcorrencia tipo = titulo->OcorrenciaOriginal().Tipo;
        const bool letra_a = motivo.size() == 2 && motivo[0] == 'A' && motivo[1] >= '1' && motivo[1] <= '9';
        titulo->MotivoRejeicaoComando().Add(motivo);
        titulo->DescricaoMotivoRejeicaoComando().Add(letra_a ? CodMotivoRejeicaoToDescricao(tipo, 100 + (motivo[1] - '0'))
                                                             : DescricaoMotivoRetorno(*this, tipo, motivo));
      }
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      titulo->CodigoLiquidacao = Copiar(linha, 16, 2);
      LerValoresSegmentoU(linha, *titulo);
      titulo->ValorPago = ValorRetorno(linha, 78, 15);
      titulo->ValorRecebido = ValorRetorno(linha, 93, 15);
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) titulo->DataOcorrencia = data;
    }
  }
}

}  // namespace orvo::boleto
